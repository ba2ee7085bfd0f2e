// The session's model of the cluster schema, read from the server's schema tables: keyspaces with
// their tables, materialized views, columns, indexes, user types, functions and aggregates.
//
// Threads: the control connection writes the store on the session loop thread; any thread reads
// it through a Metadata::SchemaSnapshot, which stays valid and unchanged however the store changes
// afterwards. Snapshots are immutable because a published object is never changed: a write copies
// the maps it changes (copy on write) and the objects it changes (a table together with its views),
// and replaces them. The one exception is a user type, which keeps its identity so that every
// column naming it sees its current fields; its field list is replaced as a whole (UserType::
// replace_fields), never edited.
//
// Every map iterates in the unsigned byte order of its names.
#ifndef QOR_METADATA_HPP
#define QOR_METADATA_HPP

#include "core/buffer.hpp"
#include "core/copy_on_write_ptr.hpp"
#include "core/ref_counted.hpp"
#include "core/string_ref.hpp"
#include "core/version_number.hpp"
#include "values/data_type.hpp"
#include "values/data_type_parser.hpp"
#include "values/iterator.hpp"
#include "values/native_type.hpp"
#include "values/value.hpp"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace cass {

class KeyspaceMetadata;
class ResultResponse;
class Row;

// A counted reference to the block a field's bytes live in (a RESULT body, or a block made for a
// JSON or derived field), so fields stay valid after the RESULT is released.
class RefBufferHolder {
public:
  RefBufferHolder() : buffer_(nullptr) {}
  // Takes a new reference to buffer (null allowed).
  explicit RefBufferHolder(RefBuffer* buffer) : buffer_(buffer) {
    if (buffer_ != nullptr) buffer_->inc_ref();
  }
  RefBufferHolder(const RefBufferHolder& other) : RefBufferHolder(other.buffer_) {}
  RefBufferHolder& operator=(const RefBufferHolder& other) {
    RefBufferHolder copy(other);
    std::swap(buffer_, copy.buffer_);
    return *this;
  }
  ~RefBufferHolder() {
    if (buffer_ != nullptr) buffer_->dec_ref();
  }

  // A new block of size bytes, held by the returned holder alone.
  static RefBufferHolder create(size_t size);

  RefBuffer* get() const { return buffer_; }
  char* data() const { return buffer_ != nullptr ? buffer_->data() : nullptr; }

private:
  RefBuffer* buffer_;
};

// One column of the schema row an object was made from, by name. A null field has a null value
// without a data type and holds no block.
class MetadataField {
public:
  MetadataField() {}
  explicit MetadataField(const std::string& name) : name_(name) {}
  MetadataField(const std::string& name, const Value& value, const RefBufferHolder& buffer)
      : name_(name), value_(value), buffer_(buffer), data_type_(value.data_type()) {}

  const std::string& name() const { return name_; }
  const Value* value() const { return &value_; }

private:
  std::string name_;
  Value value_;
  RefBufferHolder buffer_;
  DataType::ConstPtr data_type_; // the type value_ borrows, which outlives the row it came from
};

// What every schema object has: its name and the raw values of its schema row.
class MetadataBase {
public:
  using FieldMap = std::map<std::string, MetadataField>;

  explicit MetadataBase(const std::string& name) : name_(name), serial_(0) {}

  const std::string& name() const { return name_; }
  const FieldMap& fields() const { return fields_; }
  // The stored value, or null when there is no field of that exact name.
  const Value* get_field(const std::string& name) const;
  // The stored value's bytes; empty when the field is absent or null.
  std::string get_string_field(const std::string& name) const;

  // A new iterator (type 6) over the fields, owned by the caller.
  Iterator* iterator_fields() const;

  // The refresh that made this object (see Metadata). Only that refresh may change it.
  uint64_t serial() const { return serial_; }
  void set_serial(uint64_t serial) { serial_ = serial; }

  // Row readers (the session loop thread, while the object is not yet published).
  //
  // Stores the row's column under its name and returns its value; a null or empty value is
  // stored as a null field and gives null; nothing is stored (null) when the row has no such
  // column.
  const Value* add_field(const RefBufferHolder& buffer, const Row* row, const std::string& name);
  // A text column holding a JSON array of strings, stored as a list<text> value.
  void add_json_list_field(int protocol_version, const Row* row, const std::string& name);
  // A text column holding a JSON object of strings, stored as a map<text, text> value. Returns
  // the stored value (possibly a null one), or null only when the row has no such column.
  const Value* add_json_map_field(int protocol_version, const Row* row, const std::string& name);
  // A field made by the driver: value points into buffer.
  void add_field(const std::string& name, const Value& value, const RefBufferHolder& buffer);

private:
  void add_null_field(const std::string& name);

  FieldMap fields_;
  std::string name_;
  uint64_t serial_;
};

// Iterators over the schema (the cass_iterator_* functions walk them). They borrow from a
// snapshot and hold no counts: the snapshot must outlive them. Each starts before its first
// item; item() is null until the first successful next.
template <class Map> class MapIteratorImpl {
public:
  using Collection = Map;
  using Item = typename Map::mapped_type;

  explicit MapIteratorImpl(const Map& map)
      : next_(map.begin()), end_(map.end()), current_(map.end()), has_current_(false) {}

  bool next() {
    if (next_ == end_) return false;
    current_ = next_++;
    has_current_ = true;
    return true;
  }
  const Item* item() const { return has_current_ ? &current_->second : nullptr; }

private:
  typename Map::const_iterator next_;
  typename Map::const_iterator end_;
  typename Map::const_iterator current_;
  bool has_current_;
};

template <class Vec> class VecIteratorImpl {
public:
  using Collection = Vec;
  using Item = typename Vec::value_type;

  explicit VecIteratorImpl(const Vec& vec)
      : next_(vec.begin()), end_(vec.end()), current_(vec.end()), has_current_(false) {}

  bool next() {
    if (next_ == end_) return false;
    current_ = next_++;
    has_current_ = true;
    return true;
  }
  const Item* item() const { return has_current_ ? &*current_ : nullptr; }

private:
  typename Vec::const_iterator next_;
  typename Vec::const_iterator end_;
  typename Vec::const_iterator current_;
  bool has_current_;
};

template <class Impl, class Base = Iterator> class MetadataIteratorImpl : public Base {
public:
  using Item = typename Impl::Item;

  MetadataIteratorImpl(CassIteratorType type, const typename Impl::Collection& collection)
      : Base(type), impl_(collection) {}

  bool next() override { return impl_.next(); }
  // The current item (a map's value, a vector's element), or null before the first next.
  const Item* item() const { return impl_.item(); }

private:
  Impl impl_;
};

// Type 6: an object's fields in name order.
using MetadataFieldIterator = MetadataIteratorImpl<MapIteratorImpl<MetadataBase::FieldMap>>;

class ColumnMetadata : public MetadataBase, public RefCounted<ColumnMetadata> {
public:
  using Ptr = SharedRefPtr<ColumnMetadata>;
  using Vec = std::vector<Ptr>;
  using Map = std::map<std::string, Ptr>;

  enum Kind { REGULAR = 0, PARTITION_KEY = 1, CLUSTERING_KEY = 2, STATIC = 3, COMPACT_VALUE = 4 };

  // From a schema columns row.
  ColumnMetadata(int protocol_version, const VersionNumber& server_version,
                 const NativeDataTypes& native_types, KeyspaceMetadata* keyspace,
                 const std::string& name, const RefBufferHolder& buffer, const Row* row);
  // A key column of a table from before 2.0.0, derived from the table's own fields.
  ColumnMetadata(const std::string& name, int32_t position, Kind kind,
                 const DataType::ConstPtr& data_type)
      : MetadataBase(name), kind_(kind), position_(position), data_type_(data_type),
        is_reversed_(false) {}

  Kind kind() const { return kind_; }
  int32_t position() const { return position_; }
  // Null when the type text could not be parsed.
  const DataType::ConstPtr& data_type() const { return data_type_; }
  bool is_reversed() const { return is_reversed_; }

private:
  Kind kind_;
  int32_t position_;
  DataType::ConstPtr data_type_;
  bool is_reversed_;
};

class IndexMetadata : public MetadataBase, public RefCounted<IndexMetadata> {
public:
  using Ptr = SharedRefPtr<IndexMetadata>;
  using Vec = std::vector<Ptr>;
  using Map = std::map<std::string, Ptr>;

  enum Kind { UNKNOWN = 0, KEYS = 1, CUSTOM = 2, COMPOSITES = 3 };

  explicit IndexMetadata(const std::string& name) : MetadataBase(name), kind_(UNKNOWN) {}

  // From a system_schema.indexes row (3.0.0 and later).
  static Ptr from_row(const std::string& name, const RefBufferHolder& buffer, const Row* row);
  // From the row of an indexed column of system.schema_columns (before 3.0.0).
  static Ptr from_legacy(int protocol_version, const std::string& name,
                         const ColumnMetadata* column, const RefBufferHolder& buffer,
                         const Row* row);

  void update(StringRef kind, const Value* options);
  void update_legacy(StringRef kind, const ColumnMetadata* column, const Value* options);
  static std::string target_from_legacy(const ColumnMetadata* column, const Value* options);
  static Kind kind_from_string(StringRef kind);

  Kind kind() const { return kind_; }
  const std::string& target() const { return target_; }
  // A map of text to text, or a null value.
  const Value* options() const { return &options_; }

private:
  Kind kind_;
  std::string target_;
  Value options_;
};

class TableMetadata;
class ViewMetadata;

// A table or a materialized view.
class TableMetadataBase : public MetadataBase, public RefCounted<TableMetadataBase> {
public:
  using Ptr = SharedRefPtr<TableMetadataBase>;
  // Type 12: the columns in presentation order.
  using ColumnIterator = MetadataIteratorImpl<VecIteratorImpl<ColumnMetadata::Vec>>;

  virtual ~TableMetadataBase() {}

  const ColumnMetadata::Vec& columns() const { return columns_; }
  // Indexed by position in the key. A slot may be empty (null) when the server's positions leave
  // a gap; every reader of these vectors must skip empty slots.
  const ColumnMetadata::Vec& partition_key() const { return partition_key_; }
  const ColumnMetadata::Vec& clustering_key() const { return clustering_key_; }
  // One entry per clustering slot: 0 none, 1 ascending, 2 descending.
  const std::vector<int32_t>& clustering_key_order() const { return clustering_key_order_; }
  const ColumnMetadata* get_column(const std::string& name) const;
  Iterator* iterator_columns() const;

  // Writers.
  void add_column(const ColumnMetadata::Ptr& column);
  void clear_columns();
  // Fills the key vectors and puts the columns in presentation order: partition key, clustering
  // key, then the others in row order. Before 2.0.0 the key columns are derived from the table's
  // own fields instead.
  void build_keys_and_sort(int protocol_version, const VersionNumber& server_version,
                           const NativeDataTypes& native_types);

protected:
  TableMetadataBase(int protocol_version, const VersionNumber& server_version,
                    const std::string& name, const RefBufferHolder& buffer, const Row* row);
  TableMetadataBase(const TableMetadataBase& other) = default;

private:
  void build_legacy_keys(int protocol_version, const NativeDataTypes& native_types);

  ColumnMetadata::Vec columns_;
  ColumnMetadata::Map columns_by_name_;
  ColumnMetadata::Vec partition_key_;
  ColumnMetadata::Vec clustering_key_;
  std::vector<int32_t> clustering_key_order_;
};

class TableMetadata : public TableMetadataBase {
public:
  using Ptr = SharedRefPtr<TableMetadata>;
  using Map = std::map<std::string, Ptr>;
  // Views as a table lists them: borrowed from the keyspace's view map of the same snapshot.
  using ViewVec = std::vector<ViewMetadata*>;
  // Type 13: the indexes in the order they were added.
  using IndexIterator = MetadataIteratorImpl<VecIteratorImpl<IndexMetadata::Vec>>;

  TableMetadata(int protocol_version, const VersionNumber& server_version, const std::string& name,
                const RefBufferHolder& buffer, const Row* row);
  TableMetadata(const TableMetadata& other) = default;

  // Sorted by name (unsigned bytes). The views are owned by the keyspace's view map of the same
  // snapshot, which the writer keeps consistent with this list.
  const ViewVec& views() const { return views_; }
  // Binary search in the sorted list; null when absent.
  const ViewMetadata* get_view(const std::string& name) const;
  const IndexMetadata::Vec& indexes() const { return indexes_; }
  const IndexMetadata* get_index(const std::string& name) const;
  Iterator* iterator_indexes() const;
  // Type 14 over the views in name order.
  Iterator* iterator_views() const;

  // Writers.
  void add_index(const IndexMetadata::Ptr& index);
  void clear_indexes();
  ViewVec& mutable_views() { return views_; }
  void sort_views();
  // Removes the view of that name (binary search in the sorted list).
  void drop_view(const std::string& name);

private:
  ViewVec views_;
  IndexMetadata::Vec indexes_;
  IndexMetadata::Map indexes_by_name_;
};

// A view holds a counted reference to its base table, and the table lists its views by borrowed
// pointers (a count both ways would keep both alive forever). Whenever a write replaces a table it
// copies the table's views and points them at the new table, so within one snapshot a table's
// list and the keyspace's view map hold the same view objects.
class ViewMetadata : public TableMetadataBase {
public:
  using Ptr = SharedRefPtr<ViewMetadata>;
  using Map = std::map<std::string, Ptr>;

  ViewMetadata(int protocol_version, const VersionNumber& server_version, const std::string& name,
               const RefBufferHolder& buffer, const Row* row, TableMetadata* base_table);
  ViewMetadata(const ViewMetadata& other) = default;

  // Never null for a stored view; the view keeps its base table alive.
  const TableMetadata* base_table() const { return base_table_.get(); }
  void set_base_table(TableMetadata* base_table);

private:
  SharedRefPtr<TableMetadata> base_table_;
};

class FunctionMetadata : public MetadataBase, public RefCounted<FunctionMetadata> {
public:
  using Ptr = SharedRefPtr<FunctionMetadata>;
  using Map = std::map<std::string, Ptr>;

  struct Argument {
    Argument(StringRef name, const DataType::ConstPtr& type) : name(name), type(type) {}
    StringRef name;          // into a field's bytes
    DataType::ConstPtr type; // null when unparsable
  };
  using ArgumentVec = std::vector<Argument>;

  FunctionMetadata(int protocol_version, const VersionNumber& server_version,
                   const NativeDataTypes& native_types, const std::string& name,
                   const Value* signature, KeyspaceMetadata* keyspace,
                   const RefBufferHolder& buffer, const Row* row);

  const std::string& simple_name() const { return simple_name_; }
  const ArgumentVec& arguments() const { return arguments_; }
  // The type of the first argument with exactly that name, or null.
  const DataType* get_argument_type(StringRef name) const;
  const DataType::ConstPtr& return_type() const { return return_type_; }
  StringRef body() const { return body_; }
  StringRef language() const { return language_; }
  bool called_on_null_input() const { return called_on_null_input_; }

private:
  std::string simple_name_;
  ArgumentVec arguments_;
  DataType::ConstPtr return_type_;
  StringRef body_;
  StringRef language_;
  bool called_on_null_input_;
};

class AggregateMetadata : public MetadataBase, public RefCounted<AggregateMetadata> {
public:
  using Ptr = SharedRefPtr<AggregateMetadata>;
  using Map = std::map<std::string, Ptr>;

  AggregateMetadata(int protocol_version, const VersionNumber& server_version,
                    const NativeDataTypes& native_types, const std::string& name,
                    const Value* signature, KeyspaceMetadata* keyspace,
                    const RefBufferHolder& buffer, const Row* row);

  const std::string& simple_name() const { return simple_name_; }
  const DataType::Vec& argument_types() const { return argument_types_; }
  const DataType::ConstPtr& return_type() const { return return_type_; }
  const DataType::ConstPtr& state_type() const { return state_type_; }
  // Null when the keyspace had no such function when the aggregate was read.
  const FunctionMetadata* state_func() const { return state_func_.get(); }
  const FunctionMetadata* final_func() const { return final_func_.get(); }
  // A value of the state type, or null (absent, or bytes that are not a value of that type).
  const Value* init_cond() const { return &init_cond_; }

private:
  std::string simple_name_;
  DataType::Vec argument_types_;
  DataType::ConstPtr return_type_;
  DataType::ConstPtr state_type_;
  FunctionMetadata::Ptr state_func_;
  FunctionMetadata::Ptr final_func_;
  Value init_cond_;
  DataType::ConstPtr init_cond_type_; // the type init_cond_ borrows
};

// Type 14, over a keyspace's view map or a table's view list.
class ViewIteratorBase : public Iterator {
public:
  explicit ViewIteratorBase(CassIteratorType type) : Iterator(type) {}
  // The current view, or null before the first next.
  virtual const ViewMetadata* view() const = 0;
};

class ViewIteratorMap
    : public MetadataIteratorImpl<MapIteratorImpl<ViewMetadata::Map>, ViewIteratorBase> {
public:
  explicit ViewIteratorMap(const ViewMetadata::Map& views)
      : MetadataIteratorImpl(CASS_ITERATOR_TYPE_MATERIALIZED_VIEW_META, views) {}
  const ViewMetadata* view() const override { return item() != nullptr ? item()->get() : nullptr; }
};

class ViewIteratorVec
    : public MetadataIteratorImpl<VecIteratorImpl<TableMetadata::ViewVec>, ViewIteratorBase> {
public:
  explicit ViewIteratorVec(const TableMetadata::ViewVec& views)
      : MetadataIteratorImpl(CASS_ITERATOR_TYPE_MATERIALIZED_VIEW_META, views) {}
  const ViewMetadata* view() const override { return item() != nullptr ? *item() : nullptr; }
};

using UserTypePtr = SharedRefPtr<UserType>;
using UserTypeMap = std::map<std::string, UserTypePtr>;

// Held by value in the keyspace map. Copies share the five inner maps until a writer detaches
// the one it changes.
class KeyspaceMetadata : public MetadataBase, public UserTypeResolver {
public:
  using Map = std::map<std::string, KeyspaceMetadata>;
  // Types 8 to 11, in name order (functions and aggregates by full name).
  using TableIterator = MetadataIteratorImpl<MapIteratorImpl<TableMetadata::Map>>;
  using TypeIterator = MetadataIteratorImpl<MapIteratorImpl<UserTypeMap>>;
  using FunctionIterator = MetadataIteratorImpl<MapIteratorImpl<FunctionMetadata::Map>>;
  using AggregateIterator = MetadataIteratorImpl<MapIteratorImpl<AggregateMetadata::Map>>;

  explicit KeyspaceMetadata(const std::string& name);

  // The replication class name as stored (for example ending in "SimpleStrategy"); empty when
  // unknown. Points into this keyspace's own fields.
  StringRef strategy_class() const { return strategy_class_; }
  const Value* strategy_options() const { return &strategy_options_; }

  const TableMetadata::Map& tables() const { return *tables_; }
  const ViewMetadata::Map& views() const { return *views_; }
  const UserTypeMap& user_types() const { return *user_types_; }
  const FunctionMetadata::Map& functions() const { return *functions_; }
  const AggregateMetadata::Map& aggregates() const { return *aggregates_; }

  // Exact lookups; null when absent. Functions and aggregates by their full name.
  const TableMetadata* get_table(const std::string& name) const;
  const ViewMetadata* get_view(const std::string& name) const;
  const UserType* get_user_type(const std::string& name) const;
  const FunctionMetadata* get_function(const std::string& full_name) const;
  const AggregateMetadata* get_aggregate(const std::string& full_name) const;

  // New iterators, owned by the caller.
  Iterator* iterator_tables() const;
  Iterator* iterator_views() const;
  Iterator* iterator_user_types() const;
  Iterator* iterator_functions() const;
  Iterator* iterator_aggregates() const;

  // Writers (the session loop thread). Each detaches the map it changes first. serial names the
  // refresh that is writing: objects it made itself are changed in place, any other object is
  // copied first and the copy replaces it.
  void update(int protocol_version, const VersionNumber& server_version,
              const RefBufferHolder& buffer, const Row* row);
  // The user type of that name, or a new empty one with that frozen flag (whose fields come
  // later with the keyspace's type rows).
  const UserTypePtr& get_or_create_user_type(const std::string& name, bool is_frozen);
  // UserTypeResolver: the type parser finds the keyspace's user types here.
  SharedRefPtr<const UserType> resolve_user_type(const std::string& name, bool is_frozen) override {
    return get_or_create_user_type(name, is_frozen);
  }
  // Stores a table made by this refresh, replacing the older one; its views are carried over to
  // the new table.
  void add_table(const TableMetadata::Ptr& table, uint64_t serial);
  // Stores a view made by this refresh under its base table (which must be writable), replacing
  // the older view of that name in the view map and in the base table's list.
  void add_view(const ViewMetadata::Ptr& view, uint64_t serial);
  // A table or view this refresh may change, or null when absent.
  TableMetadata* table_for_update(const std::string& name, uint64_t serial);
  ViewMetadata* view_for_update(const std::string& name, uint64_t serial);
  void add_function(const FunctionMetadata::Ptr& function);
  void add_aggregate(const AggregateMetadata::Ptr& aggregate);
  void drop_table_or_view(const std::string& name, uint64_t serial);
  void drop_user_type(const std::string& name);
  void drop_function(const std::string& full_name);
  void drop_aggregate(const std::string& full_name);

private:
  // Points the views of table (which this refresh owns) at it, copying views made earlier.
  void carry_views(TableMetadata* table, uint64_t serial);

  StringRef strategy_class_;
  Value strategy_options_;
  CopyOnWritePtr<TableMetadata::Map> tables_;
  CopyOnWritePtr<ViewMetadata::Map> views_;
  CopyOnWritePtr<UserTypeMap> user_types_;
  CopyOnWritePtr<FunctionMetadata::Map> functions_;
  CopyOnWritePtr<AggregateMetadata::Map> aggregates_;
};

// The store. Owned by the session.
class Metadata {
public:
  // Type 7: a snapshot's keyspaces in name order.
  using KeyspaceIterator = MetadataIteratorImpl<MapIteratorImpl<KeyspaceMetadata::Map>>;

  class SchemaSnapshot {
  public:
    SchemaSnapshot(uint32_t version, int protocol_version, const VersionNumber& server_version,
                   const CopyOnWritePtr<KeyspaceMetadata::Map>& keyspaces)
        : version_(version), protocol_version_(protocol_version), server_version_(server_version),
          keyspaces_(keyspaces) {}

    uint32_t version() const { return version_; }
    int protocol_version() const { return protocol_version_; }
    const VersionNumber& server_version() const { return server_version_; }
    const KeyspaceMetadata::Map& keyspaces() const { return *keyspaces_; }
    // Exact (byte-wise) lookup; null when absent.
    const KeyspaceMetadata* get_keyspace(const std::string& name) const;
    Iterator* iterator_keyspaces() const {
      return new KeyspaceIterator(CASS_ITERATOR_TYPE_KEYSPACE_META, *keyspaces_);
    }

  private:
    uint32_t version_;
    int protocol_version_;
    VersionNumber server_version_;
    CopyOnWritePtr<KeyspaceMetadata::Map> keyspaces_;
  };

  Metadata();
  Metadata(const Metadata&) = delete;
  Metadata& operator=(const Metadata&) = delete;

  // Any thread.
  SchemaSnapshot schema_snapshot(int protocol_version, const VersionNumber& server_version) const;

  // The rest is called on the session loop thread (clear also before the loop runs).
  void clear();
  // Starts a full refresh: later updates build a new schema apart from the published one.
  void clear_and_update_back(const VersionNumber& server_version);
  // Ends a full refresh by publishing the new schema in one step.
  void swap_to_back_and_update_front();

  // Each applies one RESULT of a schema table (a null result or one without rows changes
  // nothing but the version). Outside a full refresh each is one hold of the lock.
  void update_keyspaces(int protocol_version, const VersionNumber& server_version,
                        const ResultResponse* result);
  void update_tables(int protocol_version, const VersionNumber& server_version,
                     const ResultResponse* result);
  void update_views(int protocol_version, const VersionNumber& server_version,
                    const ResultResponse* result);
  // Before 3.0.0 also reads the legacy indexes from the same rows.
  void update_columns(int protocol_version, const VersionNumber& server_version,
                      const ResultResponse* result);
  void update_indexes(int protocol_version, const VersionNumber& server_version,
                      const ResultResponse* result);
  void update_user_types(int protocol_version, const VersionNumber& server_version,
                         const ResultResponse* result);
  void update_functions(int protocol_version, const VersionNumber& server_version,
                        const ResultResponse* result);
  void update_aggregates(int protocol_version, const VersionNumber& server_version,
                         const ResultResponse* result);

  // The results of one refresh of a table or view, applied in one hold of the lock so that no
  // snapshot shows the new table without its columns: the tables result (or, when it has no
  // rows, the views result), then columns, then indexes. Null results are skipped; the version
  // rises once for every result applied, as if each had its own update call.
  void update_table_or_view(int protocol_version, const VersionNumber& server_version,
                            const ResultResponse* tables, const ResultResponse* views,
                            const ResultResponse* columns, const ResultResponse* indexes);

  void drop_keyspace(const std::string& keyspace_name);
  void drop_table_or_view(const std::string& keyspace_name, const std::string& name);
  void drop_user_type(const std::string& keyspace_name, const std::string& type_name);
  void drop_function(const std::string& keyspace_name, const std::string& full_function_name);
  void drop_aggregate(const std::string& keyspace_name, const std::string& full_aggregate_name);

  // name(arg1,arg2): every argument text without white space, empty ones left out.
  static std::string full_function_name(const std::string& name,
                                        const std::vector<std::string>& arguments);

  const NativeDataTypes& native_types() const { return native_types_; }

private:
  class InternalData {
  public:
    InternalData() : keyspaces_(new KeyspaceMetadata::Map()) {}

    const CopyOnWritePtr<KeyspaceMetadata::Map>& keyspaces() const { return keyspaces_; }
    void clear();
    void swap(InternalData& other) { keyspaces_.swap(other.keyspaces_); }
    KeyspaceMetadata* get_or_create_keyspace(const std::string& name);
    KeyspaceMetadata* find_keyspace(const std::string& name);
    void drop_keyspace(const std::string& name);

    void update_keyspaces(int protocol_version, const VersionNumber& server_version,
                          const ResultResponse* result);
    void update_tables(int protocol_version, const VersionNumber& server_version,
                       const NativeDataTypes& native_types, const ResultResponse* result,
                       uint64_t serial);
    void update_views(int protocol_version, const VersionNumber& server_version,
                      const ResultResponse* result, uint64_t serial);
    void update_columns(int protocol_version, const VersionNumber& server_version,
                        const NativeDataTypes& native_types, const ResultResponse* result,
                        uint64_t serial);
    void update_legacy_indexes(int protocol_version, const VersionNumber& server_version,
                               const ResultResponse* result, uint64_t serial);
    void update_indexes(int protocol_version, const VersionNumber& server_version,
                        const ResultResponse* result, uint64_t serial);
    void update_user_types(int protocol_version, const VersionNumber& server_version,
                           const NativeDataTypes& native_types, const ResultResponse* result);
    void update_functions(int protocol_version, const VersionNumber& server_version,
                          const NativeDataTypes& native_types, const ResultResponse* result);
    void update_aggregates(int protocol_version, const VersionNumber& server_version,
                           const NativeDataTypes& native_types, const ResultResponse* result);

  private:
    CopyOnWritePtr<KeyspaceMetadata::Map> keyspaces_;
  };

  // One write: under the lock when it goes to the published copy. begin_write counts the
  // version and returns the serial of the refresh that writes.
  class WriteScope;

  bool is_building() const { return updating_ == &back_; }

  InternalData* updating_;
  InternalData front_;
  InternalData back_;
  uint32_t version_;
  // Serial of the full refresh being built, or of the last single write.
  uint64_t serial_;
  mutable std::mutex mutex_;
  NativeDataTypes native_types_;
};

} // namespace cass

#endif
