// Column definitions of rows and of prepared parameters: names and data types, found by index or
// by name. Shared between results, prepared statements and execute statements, so it may outlive
// the result it was read from; it therefore keeps the body its name views point into alive.
#ifndef QOR_RESULT_METADATA_HPP
#define QOR_RESULT_METADATA_HPP

#include "core/buffer.hpp"
#include "core/hash_table.hpp"
#include "core/ref_counted.hpp"
#include "core/string_ref.hpp"
#include "values/data_type.hpp"

namespace cass {

struct ColumnDefinition : public HashTableEntry<ColumnDefinition> {
  StringRef name;
  StringRef keyspace;
  StringRef table;
  DataType::ConstPtr data_type; // never null
};

class ResultMetadata : public RefCounted<ResultMetadata> {
public:
  using ConstPtr = SharedRefPtr<const ResultMetadata>;
  using Ptr = SharedRefPtr<ResultMetadata>;

  // body: the block the definitions' views point into (may be null when they point into static
  // memory); one reference is taken.
  ResultMetadata(size_t column_count, RefBuffer* body);
  ~ResultMetadata();
  ResultMetadata(const ResultMetadata&) = delete;
  ResultMetadata& operator=(const ResultMetadata&) = delete;

  size_t column_count() const { return defs_.size(); }
  const ColumnDefinition& get_column_definition(size_t index) const { return defs_[index]; }
  // Positions of the columns named name: case-insensitive, exact inside double quotes.
  size_t get_indices(StringRef name, IndexVec* out) const { return defs_.get_indices(name, out); }

  // The next column; it takes the next position.
  void add(const ColumnDefinition& def) { defs_.add(def); }

private:
  RefBuffer* body_;
  CaseInsensitiveHashTable<ColumnDefinition> defs_;
};

} // namespace cass

#endif
