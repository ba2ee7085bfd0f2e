// The name index through which columns, bound parameters and user-type fields are found by name.
// Unquoted names match case-insensitively (ASCII rules); a name written inside double quotes
// matches exactly. Several entries may share a name (columns a and A of one result).
#ifndef QOR_HASH_TABLE_HPP
#define QOR_HASH_TABLE_HPP

#include "core/fixed_vector.hpp"
#include "core/string_ref.hpp"
#include "core/utils.hpp"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace cass {

// The result of a lookup: indices in insertion order. Up to four matches stay inline.
using IndexVec = FixedVector<size_t, 4>;

// The head every entry type starts with (struct Field : public HashTableEntry<Field>). The type
// adds a `name` member convertible to StringRef (a std::string or a StringRef). The table sets
// index and next whenever it places an entry; they mean nothing outside a table.
template <class T>
struct HashTableEntry {
  HashTableEntry() : index(0), next(nullptr) {}

  size_t index; // position in the table's entries
  T* next;      // next entry of the same name (case-insensitively), null at the end
};

template <class T>
class CaseInsensitiveHashTable {
public:
  using Entry = HashTableEntry<T>;
  using EntryVec = FixedVector<T, 16>;

  explicit CaseInsensitiveHashTable(size_t capacity = 16) : mask_(0) { reset(capacity); }

  // From any container of entries (a std::vector, a FixedVector); not chosen for a capacity.
  template <class Vec, class = decltype(std::declval<const Vec&>().begin())>
  explicit CaseInsensitiveHashTable(const Vec& entries) : mask_(0) {
    reset(16);
    set_entries(entries);
  }

  // The index holds pointers into entries_, so copies and moves rebuild it over their own
  // entries rather than keep pointing into the source.
  CaseInsensitiveHashTable(const CaseInsensitiveHashTable& other) : mask_(0) {
    reset(other.entries_.size());
    for (const T& entry : other.entries_) entries_.push_back(entry);
    reindex();
  }
  CaseInsensitiveHashTable(CaseInsensitiveHashTable&& other) : mask_(0) {
    reset(other.entries_.size());
    for (T& entry : other.entries_) entries_.push_back(std::move(entry));
    reindex();
    other.clear();
  }
  CaseInsensitiveHashTable& operator=(const CaseInsensitiveHashTable& other) {
    if (this != &other) set_entries(other.entries_);
    return *this;
  }
  CaseInsensitiveHashTable& operator=(CaseInsensitiveHashTable&& other) {
    if (this != &other) {
      entries_.clear();
      reset(other.entries_.size());
      for (T& entry : other.entries_) entries_.push_back(std::move(entry));
      reindex();
      other.clear();
    }
    return *this;
  }

  // Appends a copy of entry and returns its index.
  size_t add(const T& entry) {
    T copy(entry); // entry may live inside this table
    if (entries_.size() >= entries_.capacity()) {
      reset(entries_.capacity() * 2);
      reindex();
    }
    size_t index = entries_.size();
    entries_.push_back(std::move(copy));
    T* added = &entries_.back();
    added->index = index;
    added->next = nullptr;
    add_index(added);
    return index;
  }

  // Clears out and fills it with the indices of the entries that match name, in insertion
  // order; returns their count. A name inside double quotes matches its unquoted bytes exactly.
  size_t get_indices(StringRef name, IndexVec* out) const {
    out->clear();
    bool exact = false;
    if (!name.empty() && name.front() == '"' && name.back() == '"') {
      name = name.size() >= 2 ? name.substr(1, name.size() - 2) : StringRef();
      exact = true;
    }
    const T* entry = find_first(name);
    for (; entry != nullptr; entry = entry->next) {
      if (!exact || name.equals(StringRef(entry->name))) out->push_back(entry->index);
    }
    return out->size();
  }

  // Replaces every entry by those of entries, added in order.
  template <class Vec>
  void set_entries(const Vec& entries) {
    EntryVec copies;
    copies.reserve(entries.size());
    for (const T& entry : entries) copies.push_back(entry); // entries may be our own
    entries_.clear();
    reset(copies.size());
    for (const T& entry : copies) add(entry);
  }

  void clear() {
    entries_.clear();
    reset(0);
  }

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // Fields other than the name and the head may be changed through the non-const forms.
  T& operator[](size_t index) { return entries_[index]; }
  const T& operator[](size_t index) const { return entries_[index]; }
  const EntryVec& entries() const { return entries_; }
  typename EntryVec::iterator begin() { return entries_.begin(); }
  typename EntryVec::iterator end() { return entries_.end(); }
  typename EntryVec::const_iterator begin() const { return entries_.begin(); }
  typename EntryVec::const_iterator end() const { return entries_.end(); }

  // Number of index slots (a power of two), for tests of the sizing rule.
  size_t index_size() const { return index_.size(); }
  size_t entries_capacity() const { return entries_.capacity(); }

private:
  // Sizes the index for n entries (at least the current capacity) and clears every slot.
  void reset(size_t n) {
    if (n < entries_.capacity()) n = entries_.capacity();
    size_t wanted = static_cast<size_t>(static_cast<double>(n) / 0.75) + 1;
    size_t size = 2;
    while (size < wanted) size *= 2;
    index_.clear();
    index_.resize(size, nullptr);
    entries_.reserve(n);
    mask_ = size - 1;
  }

  // Rebuilds the positions and same-name chains of every entry.
  void reindex() {
    for (size_t i = 0; i < entries_.size(); ++i) {
      T* entry = &entries_[i];
      entry->index = i;
      entry->next = nullptr;
      add_index(entry);
    }
  }

  void add_index(T* entry) {
    StringRef name(entry->name);
    size_t start = static_cast<size_t>(fnv1a_hash_lower(name) & mask_);
    size_t slot = start;
    do {
      T* current = index_[slot];
      if (current == nullptr) {
        index_[slot] = entry;
        return;
      }
      if (name.iequals(StringRef(current->name))) {
        while (current->next != nullptr) current = current->next;
        current->next = entry;
        return;
      }
      slot = (slot + 1) & mask_;
    } while (slot != start);
    // Not reached while the index has more slots than entries.
  }

  const T* find_first(StringRef name) const {
    size_t start = static_cast<size_t>(fnv1a_hash_lower(name) & mask_);
    size_t slot = start;
    do {
      const T* current = index_[slot];
      if (current == nullptr) return nullptr;
      if (name.iequals(StringRef(current->name))) return current;
      slot = (slot + 1) & mask_;
    } while (slot != start);
    return nullptr;
  }

  uint64_t mask_;
  FixedVector<T*, 32> index_;
  EntryVec entries_;
};

} // namespace cass

#endif
