/*
 * Turns rows of the server's schema tables into metadata objects for keyspaces, tables, views,
 * columns, indexes, functions and aggregates, across several server generations. A constructor or
 * factory first copies row columns into named fields through the add_*field() methods, then
 * derives typed members from the values these return. Columns are gathered with add_column(),
 * after which build_keys_and_sort() derives the key lists and the column order. A keyspace owns
 * the maps of its objects, while a table lists its views, and a view its base table, by borrowed
 * pointers. Updates carry a serial: objects bearing another serial are replaced by copies, and the
 * borrowed pointers are moved to the copies.
 */
#include "schema/metadata.hpp"

#include "core/logger.hpp"
#include "schema/metadata_support.hpp"

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

namespace cass {

// ---------------------------------------------------------------------------------------------
// Fields

RefBufferHolder RefBufferHolder::create(size_t size) {
  RefBufferHolder holder;
  holder.buffer_ = RefBuffer::create(size); // created holding one reference: ours
  return holder;
}

// Returns a null pointer when no field of that name was added. The result points into the stored
// field, so it must not be kept across a later write of the same field.
const Value* MetadataBase::get_field(const std::string& name) const {
  FieldMap::const_iterator it = fields_.find(name);
  return it != fields_.end() ? it->second.value() : nullptr;
}

// A missing field gives an empty string, so callers such as build_legacy_keys() can test empty()
// without looking the field up first.
std::string MetadataBase::get_string_field(const std::string& name) const {
  const Value* value = get_field(name);
  return value != nullptr ? value->to_string() : std::string();
}

// The iterator is allocated here and handed over as a raw pointer, so the caller has to release
// it. The same holds for the other iterator methods below.
Iterator* MetadataBase::iterator_fields() const {
  return new MetadataFieldIterator(CASS_ITERATOR_TYPE_META_FIELD, fields_);
}

void MetadataBase::add_null_field(const std::string& name) {
  fields_[name] = MetadataField(name);
}

void MetadataBase::add_field(const std::string& name, const Value& value,
                             const RefBufferHolder& buffer) {
  fields_[name] = MetadataField(name, value, buffer);
}

// Copies one column of the row into a field and returns the stored value. A null result means
// either that the row has no such column, and then no field is made, or that the column is null or
// empty, and then a null field is made. Callers therefore need just one null test before they look
// at the type.
const Value* MetadataBase::add_field(const RefBufferHolder& buffer, const Row* row,
                                     const std::string& name) {
  const Value* value = row->get_by_name(name);
  if (value == nullptr) return nullptr;
  // The size covers both cases: negative for null and zero for empty. An empty text column thus
  // also ends up as a null field.
  if (value->size() <= 0) {
    add_null_field(name);
    return nullptr;
  }
  // The result is taken from the stored field, not from the row, so what the caller derives from
  // it is tied to this object's fields.
  MetadataField& field = fields_[name];
  field = MetadataField(name, *value, buffer);
  return field.value();
}

// Older schema tables keep some lists as JSON text. The text is encoded again as a list<text>
// value, so a reader of the field meets an ordinary collection: ["a","b"] becomes two text items.
void MetadataBase::add_json_list_field(int protocol_version, const Row* row,
                                       const std::string& name) {
  const Value* value = row->get_by_name(name);
  if (value == nullptr) return;
  if (value->size() <= 0) {
    add_null_field(name);
    return;
  }

  // Iterative parsing: nesting in a server's text cannot exhaust the stack.
  std::string text = value->to_string();
  rapidjson::Document document;
  document.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
  if (document.HasParseError()) {
    LOG_ERROR("Unable to parse JSON (array) for column '%s'", name.c_str());
    return;
  }
  // Valid JSON of another shape, such as the literal null, still leaves a field behind, so the
  // name can be found with no value in it.
  if (!document.IsArray()) {
    LOG_DEBUG("Expected JSON array for column '%s' (probably null or empty)", name.c_str());
    add_null_field(name);
    return;
  }

  // Elements that are not strings (the schema tables hold none) become null items.
  std::vector<Item> items;
  for (rapidjson::Value::ConstValueIterator it = document.Begin(); it != document.End(); ++it) {
    items.push_back(json_item(*it));
  }
  RefBufferHolder buffer;
  int32_t size;
  if (!encode_collection(protocol_version, items, items.size(), &buffer, &size)) {
    LOG_ERROR("JSON array for column '%s' is too large", name.c_str());
    add_null_field(name);
    return;
  }
  DataType::ConstPtr type(CollectionType::list(text_type(), false));
  // The value is built on buffer.data(), and the local holder ends with this method. Passing the
  // holder along lets the field keep the bytes for as long as it keeps the value.
  add_field(name, Value(protocol_version, type, buffer.data(), size), buffer);
}

// The map counterpart of add_json_list_field(). When the column exists but gives no usable map, it
// returns what the null field holds instead of a plain null pointer, so callers that read entries
// test is_map() as well.
const Value* MetadataBase::add_json_map_field(int protocol_version, const Row* row,
                                              const std::string& name) {
  const Value* value = row->get_by_name(name);
  if (value == nullptr) return nullptr;
  if (value->size() <= 0) {
    add_null_field(name);
    return get_field(name);
  }

  std::string text = value->to_string();
  rapidjson::Document document;
  document.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
  if (document.HasParseError()) {
    LOG_ERROR("Unable to parse JSON (object) for column '%s'", name.c_str());
    add_null_field(name);
    return get_field(name);
  }
  if (!document.IsObject()) {
    LOG_DEBUG("Expected JSON object for column '%s' (probably null or empty)", name.c_str());
    add_null_field(name);
    return get_field(name);
  }

  std::vector<Item> items;
  for (rapidjson::Value::ConstMemberIterator it = document.MemberBegin();
       it != document.MemberEnd(); ++it) {
    // Names and values alternate in one flat vector: {"a":"1","b":"2"} gives the items a, 1, b, 2.
    // The vector has four items but the map has two entries, hence the division by 2 when it is
    // encoded.
    items.push_back(json_item(it->name));
    items.push_back(json_item(it->value));
  }
  RefBufferHolder buffer;
  int32_t size;
  if (!encode_collection(protocol_version, items, items.size() / 2, &buffer, &size)) {
    LOG_ERROR("JSON object for column '%s' is too large", name.c_str());
    add_null_field(name);
    return get_field(name);
  }
  DataType::ConstPtr type(CollectionType::map(text_type(), text_type(), false));
  add_field(name, Value(protocol_version, type, buffer.data(), size), buffer);
  return get_field(name);
}

// ---------------------------------------------------------------------------------------------
// Columns and indexes

ColumnMetadata::ColumnMetadata(int protocol_version, const VersionNumber& server_version,
                               const NativeDataTypes& native_types, KeyspaceMetadata* keyspace,
                               const std::string& name, const RefBufferHolder& buffer,
                               const Row* row)
    : MetadataBase(name), kind_(REGULAR), position_(0), is_reversed_(false) {
  // These three columns exist in both layouts; only the name of the table column depends on the
  // server version.
  add_field(buffer, row, "keyspace_name");
  add_field(buffer, row, table_column_name(server_version));
  add_field(buffer, row, "column_name");

  // The column called "type" changes meaning between the layouts. From 3.0 it holds the CQL type
  // and "kind" tells the role of the column; before that "type" tells the role and "validator"
  // holds the type as a class name. The two branches must not share the reading of "type".
  if (is_from_3_0(server_version)) {
    const Value* value = add_field(buffer, row, "clustering_order");
    if (is_text(value) && iequals(text_of(value), "desc")) is_reversed_ = true;

    add_field(buffer, row, "column_name_bytes");

    value = add_field(buffer, row, "kind");
    // A kind that matches none of the names, "regular" included, leaves the REGULAR set in the
    // initializer list.
    if (is_text(value)) {
      StringRef kind = text_of(value);
      if (kind == "partition_key") {
        kind_ = PARTITION_KEY;
      } else if (kind == "clustering") {
        kind_ = CLUSTERING_KEY;
      } else if (kind == "static") {
        kind_ = STATIC;
      }
    }

    value = add_field(buffer, row, "position");
    if (value != nullptr && value->value_type() == CASS_VALUE_TYPE_INT) {
      // Servers from 3.0 give -1 for columns that have no place in a key, and this stores it as 0.
      // The position has meaning just for key columns, whose positions start at 0.
      position_ = std::max<int32_t>(0, value->as_int32());
    }

    value = add_field(buffer, row, "type");
    if (is_text(value)) {
      data_type_ = DataTypeCqlNameParser::parse(value->to_string(), native_types, keyspace, false);
    }
  } else {
    const Value* value = add_field(buffer, row, "type");
    if (is_text(value)) {
      StringRef kind = text_of(value);
      if (kind == "partition_key") {
        kind_ = PARTITION_KEY;
      } else if (kind == "clustering_key") {
        // The legacy spelling is "clustering_key", where the newer layout says "clustering".
        kind_ = CLUSTERING_KEY;
      } else if (kind == "static") {
        kind_ = STATIC;
      } else if (kind == "compact_value") {
        kind_ = COMPACT_VALUE;
      }
    }

    value = add_field(buffer, row, "component_index");
    // A null component_index leaves the position at 0, which is the right slot when the key has a
    // single component.
    if (value != nullptr && value->value_type() == CASS_VALUE_TYPE_INT) {
      position_ = value->as_int32();
    }

    value = add_field(buffer, row, "validator");
    if (is_text(value)) {
      std::string validator = value->to_string();
      data_type_ = DataTypeClassNameParser::parse_one(validator, native_types);
      // Legacy rows have no clustering_order column. Descending order is part of the class name
      // instead, as in ReversedType(Int32Type), so the type and the order both come from the same
      // validator text.
      is_reversed_ = DataTypeClassNameParser::is_reversed(validator);
    }

    // Legacy servers describe an index on the row of the column it covers.
    // IndexMetadata::from_legacy() reads these same three columns again from such a row.
    add_field(buffer, row, "index_type");
    add_field(buffer, row, "index_name");
    add_json_map_field(protocol_version, row, "index_options");
  }
}

// The comparison ignores case, so "KEYS" and "keys" are the same kind. An empty reference, which
// the callers pass when the column is null or not text, gives UNKNOWN.
IndexMetadata::Kind IndexMetadata::kind_from_string(StringRef kind) {
  if (iequals(kind, "keys")) return KEYS;
  if (iequals(kind, "custom")) return CUSTOM;
  if (iequals(kind, "composites")) return COMPOSITES;
  return UNKNOWN;
}

IndexMetadata::Ptr IndexMetadata::from_row(const std::string& name, const RefBufferHolder& buffer,
                                           const Row* row) {
  Ptr index(new IndexMetadata(name));
  // The fields are stored before update() runs, since the kind and the options it receives are
  // read from them.
  const Value* kind = index->add_field(buffer, row, "kind");
  const Value* options = index->add_field(buffer, row, "options");
  index->update(is_text(kind) ? text_of(kind) : StringRef(), options);
  return index;
}

// Builds the index from a column's row. The column supplies the name and type from which the
// target is worked out, because this layout stores no target of its own.
IndexMetadata::Ptr IndexMetadata::from_legacy(int protocol_version, const std::string& name,
                                              const ColumnMetadata* column,
                                              const RefBufferHolder& buffer, const Row* row) {
  Ptr index(new IndexMetadata(name));
  index->add_field(buffer, row, "index_name");
  const Value* type = index->add_field(buffer, row, "index_type");
  const Value* options = index->add_json_map_field(protocol_version, row, "index_options");
  index->update_legacy(is_text(type) ? text_of(type) : StringRef(), column, options);
  return index;
}

// Derives the members from the row's values. The options alternate key and value: for
// {"target":"v"} item 0 is "target" and item 1, "v", becomes the target. Without such an entry the
// target is left as it was.
void IndexMetadata::update(StringRef kind, const Value* options) {
  kind_ = kind_from_string(kind);
  if (options != nullptr && options->is_map()) {
    std::vector<Item> items = collection_items(options);
    for (size_t i = 0; i + 1 < items.size(); i += 2) {
      if (!items[i].is_null() && items[i].text() == "target") {
        target_ = items[i + 1].text().to_string();
      }
    }
  }
  options_ = options != nullptr ? *options : Value();
}

void IndexMetadata::update_legacy(StringRef kind, const ColumnMetadata* column,
                                  const Value* options) {
  kind_ = kind_from_string(kind);
  target_ = target_from_legacy(column, options);
  options_ = options != nullptr ? *options : Value();
}

// Builds the target text that newer servers store themselves. For a column whose escaped name is
// v, an option key containing "index_keys_and_values" gives entries(v), one containing
// "index_keys" gives keys(v), and with no options at all the result is plain v.
std::string IndexMetadata::target_from_legacy(const ColumnMetadata* column, const Value* options) {
  std::string name = escape_id(column->name());
  if (options != nullptr && options->is_map()) {
    std::vector<Item> items = collection_items(options);
    for (size_t i = 0; i < items.size(); i += 2) {
      StringRef key = items[i].text();
      // The longer name must be tested first: "index_keys" is a part of "index_keys_and_values",
      // so in the other order an entries index would be reported as a keys index.
      if (key.find("index_keys_and_values") != StringRef::npos) return "entries(" + name + ")";
      if (key.find("index_keys") != StringRef::npos) return "keys(" + name + ")";
      // Reached when the current key names neither form. For a collection column that settles the
      // answer at once, and later keys are not looked at.
      if (column->data_type() && column->data_type()->is_collection()) return "full(" + name + ")";
    }
  }
  return name;
}

// ---------------------------------------------------------------------------------------------
// Tables and views

namespace {

// Columns tried on tables and views of each server version. A name that the row lacks is skipped
// by add_field() without leaving a field, so a list may hold names that some servers do not have.
const char* const TABLE_FIELDS[] = {"keyspace_name",
                                    "bloom_filter_fp_chance",
                                    "caching",
                                    "comment",
                                    "default_time_to_live",
                                    "gc_grace_seconds",
                                    "id",
                                    "speculative_retry",
                                    "max_index_interval",
                                    "min_index_interval",
                                    "memtable_flush_period_in_ms",
                                    "read_repair_chance"};

const char* const TABLE_FIELDS_3_0[] = {"dclocal_read_repair_chance", "crc_check_chance",
                                        "compaction", "compression", "extensions"};

// Stored before 3.0.0; the JSON ones are read as JSON.
struct LegacyField {
  const char* name;
  enum { PLAIN, JSON_MAP, JSON_LIST } form;
};
// The form has to match how the server stored the column. key_aliases and column_aliases, for
// example, are read back as string lists in build_legacy_keys(), which works because they were
// converted from JSON to real lists here.
const LegacyField TABLE_FIELDS_LEGACY[] = {
    {"cf_id", LegacyField::PLAIN},
    {"local_read_repair_chance", LegacyField::PLAIN},
    {"compaction_strategy_class", LegacyField::PLAIN},
    {"compaction_strategy_options", LegacyField::JSON_MAP},
    {"compression_parameters", LegacyField::JSON_MAP},
    {"column_aliases", LegacyField::JSON_LIST},
    {"comparator", LegacyField::PLAIN},
    {"subcomparator", LegacyField::PLAIN},
    {"default_validator", LegacyField::PLAIN},
    {"key_alias", LegacyField::PLAIN},
    {"key_aliases", LegacyField::JSON_LIST},
    {"value_alias", LegacyField::PLAIN},
    {"key_validator", LegacyField::PLAIN},
    {"type", LegacyField::PLAIN},
    {"dropped_columns", LegacyField::PLAIN},
    {"index_interval", LegacyField::PLAIN},
    {"is_dense", LegacyField::PLAIN},
    {"max_compaction_threshold", LegacyField::PLAIN},
    {"min_compaction_threshold", LegacyField::PLAIN},
    {"populate_io_cache_on_flush", LegacyField::PLAIN},
    {"replicate_on_write", LegacyField::PLAIN},
};

// keyspace_name is also in TABLE_FIELDS. The base constructor has stored it by the time a view
// adds these, and the second write puts the same row value in its place.
const char* const VIEW_FIELDS[] = {"keyspace_name", "view_name",           "base_table_name",
                                   "base_table_id", "include_all_columns", "where_clause"};

// Partition key columns first, then clustering key columns, each by position; every other
// column keeps its place after them (the sort is stable).
bool column_order_less(const ColumnMetadata::Ptr& a, const ColumnMetadata::Ptr& b) {
  if (a->kind() != b->kind()) {
    if (a->kind() == ColumnMetadata::PARTITION_KEY) return true;
    // The kinds differ here and a is a clustering column, so a partition key column is the one
    // kind that still goes before it.
    if (a->kind() == ColumnMetadata::CLUSTERING_KEY) {
      return b->kind() != ColumnMetadata::PARTITION_KEY;
    }
    // For two different kinds outside the key, such as STATIC and REGULAR, this gives false in
    // both directions. They count as equal, and static columns stay mixed among the regular ones
    // in the order they came.
    return false;
  }
  if (a->kind() == ColumnMetadata::PARTITION_KEY || a->kind() == ColumnMetadata::CLUSTERING_KEY) {
    return a->position() < b->position();
  }
  return false;
}

// A key column derived from a legacy table, with the class name it was derived from as its
// "validator" field.
ColumnMetadata::Ptr legacy_key_column(int protocol_version, const std::string& name,
                                      int32_t position, ColumnMetadata::Kind kind,
                                      const DataType::ConstPtr& type,
                                      const std::string& validator) {
  ColumnMetadata::Ptr column(new ColumnMetadata(name, position, kind, type));
  RefBufferHolder buffer = RefBufferHolder::create(validator.size());
  // An empty validator has nothing to copy. The field is still added below, as a text value of
  // size 0.
  if (!validator.empty()) std::memcpy(buffer.data(), validator.data(), validator.size());
  column->add_field("validator",
                    Value(protocol_version, varchar_type(), buffer.data(),
                          static_cast<int32_t>(validator.size())),
                    buffer);
  return column;
}

// The default name for a key component without an alias. The first one has no number and the count
// goes on from 2: with base "key", indexes 0, 1 and 2 give key, key2 and key3.
std::string numbered_name(const char* base, size_t index) {
  return index == 0 ? std::string(base) : std::string(base) + std::to_string(index + 1);
}

} // namespace

TableMetadataBase::TableMetadataBase(int protocol_version, const VersionNumber& server_version,
                                     const std::string& name, const RefBufferHolder& buffer,
                                     const Row* row)
    : MetadataBase(name) {
  // Runs for tables and views alike. The derived constructors add the columns particular to them
  // afterwards.
  for (const char* field : TABLE_FIELDS)
    add_field(buffer, row, field);
  if (is_from_3_0(server_version)) {
    for (const char* field : TABLE_FIELDS_3_0)
      add_field(buffer, row, field);
  } else {
    for (const LegacyField& field : TABLE_FIELDS_LEGACY) {
      switch (field.form) {
      case LegacyField::PLAIN: add_field(buffer, row, field.name); break;
      case LegacyField::JSON_MAP: add_json_map_field(protocol_version, row, field.name); break;
      case LegacyField::JSON_LIST: add_json_list_field(protocol_version, row, field.name); break;
      }
    }
  }
}

// Finds the columns that went through add_column(). Key columns derived in build_legacy_keys() are
// in the ordered list but not in this map, so they are reached by iteration and not by name.
const ColumnMetadata* TableMetadataBase::get_column(const std::string& name) const {
  ColumnMetadata::Map::const_iterator it = columns_by_name_.find(name);
  return it != columns_by_name_.end() ? it->second.get() : nullptr;
}

Iterator* TableMetadataBase::iterator_columns() const {
  return new ColumnIterator(CASS_ITERATOR_TYPE_COLUMN_META, columns_);
}

// The map decides whether the column is new. For a repeated name the first column stays and the
// later one is dropped, which keeps the list and the map in step.
void TableMetadataBase::add_column(const ColumnMetadata::Ptr& column) {
  if (columns_by_name_.insert(std::make_pair(column->name(), column)).second) {
    columns_.push_back(column);
  }
}

// The key lists hold the same column objects as columns_, so all five containers are emptied
// together; a key list left behind would describe columns that are no longer listed.
void TableMetadataBase::clear_columns() {
  columns_.clear();
  columns_by_name_.clear();
  partition_key_.clear();
  clustering_key_.clear();
  clustering_key_order_.clear();
}

// To be called once the rows' columns have been added, since it derives the key lists from
// columns_. Calling it again after more columns were added rebuilds the lists from the start.
void TableMetadataBase::build_keys_and_sort(int protocol_version,
                                            const VersionNumber& server_version,
                                            const NativeDataTypes& native_types) {
  // Rows of these servers do not describe the key columns themselves, so the keys are derived from
  // the table's own fields. That path also puts columns_ in order, so the sort below is not needed
  // for it.
  if (is_before_2_0(server_version)) {
    build_legacy_keys(protocol_version, native_types);
    return;
  }

  size_t partition_count = 0;
  size_t clustering_count = 0;
  for (const ColumnMetadata::Ptr& column : columns_) {
    if (column->kind() == ColumnMetadata::PARTITION_KEY) ++partition_count;
    if (column->kind() == ColumnMetadata::CLUSTERING_KEY) ++clustering_count;
  }
  // The lists get their final length first, so that columns can be put in by position whatever
  // order the rows came in. A slot that no column claims keeps a null pointer, and its clustering
  // order stays 0.
  partition_key_.assign(partition_count, ColumnMetadata::Ptr());
  clustering_key_.assign(clustering_count, ColumnMetadata::Ptr());
  clustering_key_order_.assign(clustering_count, 0);

  for (const ColumnMetadata::Ptr& column : columns_) {
    // A negative position (legacy rows give it as it stands) is out of range too.
    size_t position = static_cast<size_t>(column->position());
    // With two partition key columns at positions 1 and 0, the count is 2 and they land in slots 1
    // and 0. A position of 2, or -1 turned into a huge unsigned number, fails the bound and writes
    // nothing. If two columns share a position, the later one takes the slot.
    if (column->kind() == ColumnMetadata::PARTITION_KEY && position < partition_count) {
      partition_key_[position] = column;
    } else if (column->kind() == ColumnMetadata::CLUSTERING_KEY && position < clustering_count) {
      clustering_key_[position] = column;
      // The values are 1 for ascending and 2 for descending; build_legacy_keys() uses the same
      // two.
      clustering_key_order_[position] = column->is_reversed() ? 2 : 1;
    }
  }

  std::stable_sort(columns_.begin(), columns_.end(), column_order_less);
}

// Rebuilds the key columns from the table's type descriptions. key_validator with key_aliases
// gives the partition key, comparator with column_aliases gives the clustering key, and the
// columns that came from rows follow them.
void TableMetadataBase::build_legacy_keys(int protocol_version,
                                          const NativeDataTypes& native_types) {
  // The columns that rows gave (the derived key columns are not in the name map), in row order,
  // so that deriving again gives the same result.
  ColumnMetadata::Vec regular;
  for (const ColumnMetadata::Ptr& column : columns_) {
    ColumnMetadata::Map::const_iterator it = columns_by_name_.find(column->name());
    // The objects are compared, not just the names. A derived key column may share its name with a
    // column from a row, and it must still be left out when the keys are derived again.
    if (it != columns_by_name_.end() && it->second == column) regular.push_back(column);
  }
  partition_key_.clear();
  clustering_key_.clear();
  clustering_key_order_.clear();

  const Value* key_aliases_field = get_field("key_aliases");
  std::vector<std::string> key_aliases = key_aliases_field != nullptr
                                             ? key_aliases_field->as_stringlist()
                                             : std::vector<std::string>();
  std::string key_validator = get_string_field("key_validator");
  ParseResult::Ptr keys;
  if (!key_validator.empty()) {
    // Parses a single type and a composite alike. With CompositeType(Int32Type,UTF8Type) and the
    // aliases ["a"], the loop below makes two partition key columns: a of the first type at
    // position 0, and key2 of the second at position 1.
    keys = DataTypeClassNameParser::parse_with_composite(key_validator, native_types);
  }
  if (keys) {
    for (size_t i = 0; i < keys->types().size(); ++i) {
      std::string name = i < key_aliases.size() ? key_aliases[i] : numbered_name("key", i);
      partition_key_.push_back(legacy_key_column(protocol_version, name, static_cast<int32_t>(i),
                                                 ColumnMetadata::PARTITION_KEY, keys->types()[i],
                                                 keys->texts()[i]));
    }
  }

  const Value* column_aliases_field = get_field("column_aliases");
  std::vector<std::string> column_aliases = column_aliases_field != nullptr
                                                ? column_aliases_field->as_stringlist()
                                                : std::vector<std::string>();
  std::string comparator = get_string_field("comparator");
  ParseResult::Ptr clustering;
  if (!comparator.empty()) {
    clustering = DataTypeClassNameParser::parse_with_composite(comparator, native_types);
  }
  if (clustering) {
    size_t count = clustering->types().size();
    // How many components are clustering columns depends on the form of the comparator. In a
    // composite the last component may hold the names of the regular columns and is then not part
    // of the key. A comparator that is not composite is a clustering column unless there are no
    // aliases while regular columns exist.
    if (clustering->is_composite()) {
      // Either sign is enough to drop the last component: collections are declared, or there is
      // exactly one alias fewer than components and the last one is text. For
      // CompositeType(Int32Type,UTF8Type) with one alias, count goes from 2 to 1. With two aliases
      // and no collections both components stay.
      if (!clustering->collections().empty() ||
          (count > 0 && column_aliases.size() == count - 1 &&
           clustering->types().back()->value_type() == CASS_VALUE_TYPE_TEXT)) {
        // Cannot go below zero through the second test, which asks for count > 0 before it looks
        // at the last type.
        --count;
      }
    } else if (column_aliases.empty() && !regular.empty()) {
      // The comparator names the regular columns, not a clustering column.
      count = 0;
    }
    for (size_t i = 0; i < count; ++i) {
      std::string name = i < column_aliases.size() ? column_aliases[i] : numbered_name("column", i);
      clustering_key_.push_back(legacy_key_column(protocol_version, name, static_cast<int32_t>(i),
                                                  ColumnMetadata::CLUSTERING_KEY,
                                                  clustering->types()[i], clustering->texts()[i]));
      // Pushed in the same pass as the column, so that entry i of the order list describes entry i
      // of the clustering key.
      clustering_key_order_.push_back(clustering->reversed()[i] ? 2 : 1);
    }
  }

  // Putting the three groups together in this order gives the same arrangement that
  // column_order_less() produces for newer servers, without sorting.
  columns_.clear();
  columns_.insert(columns_.end(), partition_key_.begin(), partition_key_.end());
  columns_.insert(columns_.end(), clustering_key_.begin(), clustering_key_.end());
  columns_.insert(columns_.end(), regular.begin(), regular.end());
}

TableMetadata::TableMetadata(int protocol_version, const VersionNumber& server_version,
                             const std::string& name, const RefBufferHolder& buffer, const Row* row)
    : TableMetadataBase(protocol_version, server_version, name, buffer, row) {
  // Added here and not in the shared base class, because a view's row gives its name in view_name.
  add_field(buffer, row, table_column_name(server_version));
  if (is_from_3_0(server_version)) add_field(buffer, row, "flags");
}

namespace {

// lower_bound() compares an element with the searched name, so the two arguments have different
// types. The order has to agree with the one in sort_views().
bool view_name_less(const ViewMetadata* view, const std::string& name) {
  return view->name() < name;
}

} // namespace

// A binary search, so the views must be sorted by name. add_view() appends at the end, and
// sort_views() has to run after it before this lookup or drop_view() can be relied on.
const ViewMetadata* TableMetadata::get_view(const std::string& name) const {
  ViewVec::const_iterator it = std::lower_bound(views_.begin(), views_.end(), name, view_name_less);
  // lower_bound() gives the first view whose name is not smaller than the one asked for, which may
  // be a different view, hence the test for equality.
  return it != views_.end() && (*it)->name() == name ? *it : nullptr;
}

const IndexMetadata* TableMetadata::get_index(const std::string& name) const {
  IndexMetadata::Map::const_iterator it = indexes_by_name_.find(name);
  return it != indexes_by_name_.end() ? it->second.get() : nullptr;
}

Iterator* TableMetadata::iterator_indexes() const {
  return new IndexIterator(CASS_ITERATOR_TYPE_INDEX_META, indexes_);
}

Iterator* TableMetadata::iterator_views() const {
  return new ViewIteratorVec(views_);
}

// Works like add_column(): the first index of a name is kept, and the list and the map change
// together.
void TableMetadata::add_index(const IndexMetadata::Ptr& index) {
  if (indexes_by_name_.insert(std::make_pair(index->name(), index)).second) {
    indexes_.push_back(index);
  }
}

void TableMetadata::clear_indexes() {
  indexes_.clear();
  indexes_by_name_.clear();
}

// Restores the order that get_view() and drop_view() search by. Nothing is owned through this
// list, so only the pointers move.
void TableMetadata::sort_views() {
  std::sort(views_.begin(), views_.end(),
            [](const ViewMetadata* a, const ViewMetadata* b) { return a->name() < b->name(); });
}

// Takes the view off the list without releasing it, as the keyspace's map owns it. Erasing keeps
// the others in order, and an unknown name changes nothing.
void TableMetadata::drop_view(const std::string& name) {
  ViewVec::iterator it = std::lower_bound(views_.begin(), views_.end(), name, view_name_less);
  if (it != views_.end() && (*it)->name() == name) views_.erase(it);
}

ViewMetadata::ViewMetadata(int protocol_version, const VersionNumber& server_version,
                           const std::string& name, const RefBufferHolder& buffer, const Row* row,
                           TableMetadata* base_table)
    : TableMetadataBase(protocol_version, server_version, name, buffer, row),
      base_table_(base_table) {
  for (const char* field : VIEW_FIELDS)
    add_field(buffer, row, field);
}

// Moves the borrowed pointer when the base table has been replaced by a newer object. Without this
// the view would go on pointing at the older table.
void ViewMetadata::set_base_table(TableMetadata* base_table) {
  base_table_ = base_table;
}

// ---------------------------------------------------------------------------------------------
// Functions and aggregates

namespace {

// A null signature counts as one without arguments.
std::vector<std::string> signature_texts(const Value* signature) {
  return signature != nullptr ? signature->as_stringlist() : std::vector<std::string>();
}

} // namespace

FunctionMetadata::FunctionMetadata(int protocol_version, const VersionNumber& server_version,
                                   const NativeDataTypes& native_types, const std::string& name,
                                   const Value* signature, KeyspaceMetadata* keyspace,
                                   const RefBufferHolder& buffer, const Row* row)
    : MetadataBase(Metadata::full_function_name(name, signature_texts(signature))),
      simple_name_(name), called_on_null_input_(false) {
  (void)protocol_version;
  // The object's name is built from the function name and its signature, so overloads have
  // different keys in the keyspace's map. The bare name is kept in simple_name_.
  add_field(buffer, row, "keyspace_name");
  add_field(buffer, row, "function_name");
  const Value* names = add_field(buffer, row, "argument_names");
  const Value* types = add_field(buffer, row, "argument_types");
  // Names and types are two parallel lists in the row. Both have to be lists of text before their
  // items are read, and otherwise the function is left without arguments.
  if (is_text_list(names) && is_text_list(types)) {
    std::vector<Item> name_items = collection_items(names);
    std::vector<Item> type_items = collection_items(types);
    // Stops at the end of the shorter list, so a name without a type, or a type without a name,
    // makes no argument.
    for (size_t i = 0; i < name_items.size() && i < type_items.size(); ++i) {
      DataType::ConstPtr type;
      // A null type entry still makes an argument, with an empty type, so the later arguments keep
      // their positions.
      if (!type_items[i].is_null()) {
        type = parse_type(type_items[i].text().to_string(), server_version, native_types, keyspace);
      }
      arguments_.push_back(Argument(name_items[i].text(), type));
    }
  }

  const Value* value = add_field(buffer, row, "return_type");
  if (is_text(value)) {
    return_type_ = parse_type(value->to_string(), server_version, native_types, keyspace);
  }
  value = add_field(buffer, row, "body");
  if (is_text(value)) body_ = text_of(value);
  value = add_field(buffer, row, "language");
  if (is_text(value)) language_ = text_of(value);
  value = add_field(buffer, row, "called_on_null_input");
  if (value != nullptr && value->value_type() == CASS_VALUE_TYPE_BOOLEAN) {
    called_on_null_input_ = value->as_bool();
  }
}

// Gives the type of the first argument with that name. A null pointer can mean that there is no
// such argument, or that the argument is there but has no type.
const DataType* FunctionMetadata::get_argument_type(StringRef name) const {
  for (const Argument& argument : arguments_) {
    if (argument.name == name) return argument.type.get();
  }
  return nullptr;
}

AggregateMetadata::AggregateMetadata(int protocol_version, const VersionNumber& server_version,
                                     const NativeDataTypes& native_types, const std::string& name,
                                     const Value* signature, KeyspaceMetadata* keyspace,
                                     const RefBufferHolder& buffer, const Row* row)
    : MetadataBase(Metadata::full_function_name(name, signature_texts(signature))),
      simple_name_(name) {
  add_field(buffer, row, "keyspace_name");
  add_field(buffer, row, "aggregate_name");

  const Value* value = add_field(buffer, row, "argument_types");
  if (is_text_list(value)) {
    for (const Item& item : collection_items(value)) {
      DataType::ConstPtr type;
      // As with function arguments, a null entry is kept as an empty type so that index i goes on
      // meaning argument i.
      if (!item.is_null()) {
        type = parse_type(item.text().to_string(), server_version, native_types, keyspace);
      }
      argument_types_.push_back(type);
    }
  }

  value = add_field(buffer, row, "return_type");
  if (is_text(value)) {
    return_type_ = parse_type(value->to_string(), server_version, native_types, keyspace);
  }
  value = add_field(buffer, row, "state_type");
  // Kept beside the parsed type because it may be spelled differently, and the function lookup
  // below may need both spellings.
  std::string state_type_text;
  if (is_text(value)) {
    state_type_text = value->to_string();
    state_type_ = parse_type(state_type_text, server_version, native_types, keyspace);
  }

  // Functions are refreshed before aggregates, so the keyspace's functions are current. They
  // are keyed by their signatures as the server wrote them: CQL names, or on some legacy servers
  // marshal class names, so the state type is tried by its CQL name, then as the server wrote it.
  const FunctionMetadata::Map& functions = keyspace->functions();
  auto find_function = [&](const std::string& name, const std::vector<std::string>& rest) {
    // The state is the first argument of both functions. With state type int and the signature
    // [text], the state function is looked up with the arguments int, text and the final function
    // with int alone. This reads state_type_ without a test, so the callers test it first.
    std::vector<std::string> arguments(1, state_type_->to_string());
    arguments.insert(arguments.end(), rest.begin(), rest.end());
    FunctionMetadata::Map::const_iterator it =
        functions.find(Metadata::full_function_name(name, arguments));
    // The second search runs just when the two spellings differ, since otherwise it would repeat
    // the first with the same key.
    if (it == functions.end() && state_type_text != arguments[0]) {
      arguments[0] = state_type_text;
      it = functions.find(Metadata::full_function_name(name, arguments));
    }
    // An unknown function gives an empty pointer; the aggregate itself is still built, and its
    // field still holds the name that the server gave.
    return it != functions.end() ? it->second : FunctionMetadata::Ptr();
  };
  value = add_field(buffer, row, "final_func");
  if (is_text(value) && state_type_) {
    final_func_ = find_function(value->to_string(), std::vector<std::string>());
  }
  value = add_field(buffer, row, "state_func");
  if (is_text(value) && state_type_) {
    // The signature texts are used as they came, not the parsed argument types, so that they match
    // the way function keys are built.
    state_func_ = find_function(value->to_string(), signature_texts(signature));
  }

  value = add_field(buffer, row, "initcond");
  // The initial state comes in two forms: a blob holding the encoded value of the state type, or,
  // from 3.0, text. A null or empty column meets neither test and leaves the aggregate without an
  // initial value.
  if (value != nullptr && value->value_type() == CASS_VALUE_TYPE_BLOB) {
    // The bytes are exposed as a value of the state type only when they are one: readers of the
    // value trust its counts and sizes.
    if (state_type_ &&
        is_valid_value(protocol_version, state_type_.get(), value->data(), value->size(), 0)) {
      // The same bytes are presented under another type: the field keeps them as a blob, while
      // init_cond_ reads them as the state type.
      init_cond_type_ = state_type_;
      init_cond_ = Value(protocol_version, state_type_, value->data(), value->size());
    } else {
      LOG_ERROR("Invalid 'initcond' for aggregate \"%s\": not a value of its state type",
                this->name().c_str());
    }
  } else if (is_text(value) && is_from_3_0(server_version)) {
    // The text is exposed as varchar and is not converted to the state type. The table of native
    // types is asked first, and varchar_type() stands in when it has no entry.
    DataType::ConstPtr type = native_types.by_cql_name("varchar");
    if (!type) type = varchar_type();
    init_cond_type_ = type;
    init_cond_ = Value(protocol_version, type, value->data(), value->size());
  }
}

// ---------------------------------------------------------------------------------------------
// Keyspaces

KeyspaceMetadata::KeyspaceMetadata(const std::string& name)
    : MetadataBase(name), tables_(new TableMetadata::Map()), views_(new ViewMetadata::Map()),
      user_types_(new UserTypeMap()), functions_(new FunctionMetadata::Map()),
      aggregates_(new AggregateMetadata::Map()) {}

// Fills an existing keyspace from its row and can be repeated on the same object. It changes the
// fields, the strategy class and the options, and leaves the maps of tables, views, types and
// functions alone.
void KeyspaceMetadata::update(int protocol_version, const VersionNumber& server_version,
                              const RefBufferHolder& buffer, const Row* row) {
  // The class and options point into the fields about to be replaced.
  strategy_class_ = StringRef();
  strategy_options_ = Value();

  add_field(buffer, row, "keyspace_name");
  add_field(buffer, row, "durable_writes");
  if (is_from_3_0(server_version)) {
    const Value* value = add_field(buffer, row, "replication");
    // Keys and values must both be text before the entries are read as such. If not, the class and
    // the options keep the empty values set above.
    if (value != nullptr && value->is_map() && is_text_type(value->primary_data_type()) &&
        is_text_type(value->secondary_data_type())) {
      // For {"class":"SimpleStrategy","replication_factor":"1"} item 0 is "class", so item 1
      // becomes the strategy class.
      std::vector<Item> items = collection_items(value);
      for (size_t i = 0; i + 1 < items.size(); i += 2) {
        if (!items[i].is_null() && items[i].text() == "class") {
          strategy_class_ = items[i + 1].text();
        }
      }
      // The whole map is kept, with its "class" entry still in it.
      strategy_options_ = *value;
    }
  } else {
    // Here the class and the options are separate columns, and the options are JSON text, so the
    // converted map holds whatever that text has.
    const Value* value = add_field(buffer, row, "strategy_class");
    if (is_text(value)) strategy_class_ = text_of(value);
    value = add_json_map_field(protocol_version, row, "strategy_options");
    if (value != nullptr) strategy_options_ = *value;
  }
}

// The result is borrowed from the map and is null for an unknown name. The getters read the maps
// directly, while changes go through mutable_get().
const TableMetadata* KeyspaceMetadata::get_table(const std::string& name) const {
  TableMetadata::Map::const_iterator it = tables_->find(name);
  return it != tables_->end() ? it->second.get() : nullptr;
}

const ViewMetadata* KeyspaceMetadata::get_view(const std::string& name) const {
  ViewMetadata::Map::const_iterator it = views_->find(name);
  return it != views_->end() ? it->second.get() : nullptr;
}

const UserType* KeyspaceMetadata::get_user_type(const std::string& name) const {
  UserTypeMap::const_iterator it = user_types_->find(name);
  return it != user_types_->end() ? it->second.get() : nullptr;
}

// Takes the full name, with the arguments, under which add_function() stored the object. The bare
// function name is not a key of this map.
const FunctionMetadata* KeyspaceMetadata::get_function(const std::string& full_name) const {
  FunctionMetadata::Map::const_iterator it = functions_->find(full_name);
  return it != functions_->end() ? it->second.get() : nullptr;
}

const AggregateMetadata* KeyspaceMetadata::get_aggregate(const std::string& full_name) const {
  AggregateMetadata::Map::const_iterator it = aggregates_->find(full_name);
  return it != aggregates_->end() ? it->second.get() : nullptr;
}

Iterator* KeyspaceMetadata::iterator_tables() const {
  return new TableIterator(CASS_ITERATOR_TYPE_TABLE_META, *tables_);
}

Iterator* KeyspaceMetadata::iterator_views() const {
  return new ViewIteratorMap(*views_);
}

Iterator* KeyspaceMetadata::iterator_user_types() const {
  return new TypeIterator(CASS_ITERATOR_TYPE_TYPE_META, *user_types_);
}

Iterator* KeyspaceMetadata::iterator_functions() const {
  return new FunctionIterator(CASS_ITERATOR_TYPE_FUNCTION_META, *functions_);
}

Iterator* KeyspaceMetadata::iterator_aggregates() const {
  return new AggregateIterator(CASS_ITERATOR_TYPE_AGGREGATE_META, *aggregates_);
}

// Gives the one object that stands for a type name in this keyspace. is_frozen counts just when
// the type is created here; an existing entry is returned as it is. The reference is to the map's
// own entry, so it must not be used after drop_user_type() for that name.
const UserTypePtr& KeyspaceMetadata::get_or_create_user_type(const std::string& name,
                                                             bool is_frozen) {
  UserTypeMap* user_types = user_types_.mutable_get();
  UserTypeMap::iterator it = user_types->find(name);
  if (it == user_types->end()) {
    it =
        user_types
            ->insert(std::make_pair(name, UserTypePtr(new UserType(this->name(), name, is_frozen))))
            .first;
  }
  return it->second;
}

// Gives a table that has taken over a view list its own views for this serial. Each view then
// names this table as its base, and the map and the list refer to the same objects.
void KeyspaceMetadata::carry_views(TableMetadata* table, uint64_t serial) {
  ViewMetadata::Map* views = views_.mutable_get();
  // The loop variable is a reference to the pointer in the list, so assigning to it below replaces
  // the entry in place. Names do not change, so a sorted list stays sorted.
  for (ViewMetadata*& view : table->mutable_views()) {
    // A view with this serial already belongs to the current update and can be changed directly;
    // another copy would throw away a new object.
    if (view->serial() == serial) {
      view->set_base_table(table);
      continue;
    }
    // Copied while the older view is still in the map. The map entry may be its last owner, so it
    // is overwritten at the end, after the list has been pointed at the copy.
    ViewMetadata::Ptr copy(new ViewMetadata(*view));
    copy->set_serial(serial);
    copy->set_base_table(table);
    view = copy.get();
    (*views)[copy->name()] = copy;
  }
}

// Adds a table or replaces the one of that name. A table built from a row has no views, so it
// takes the list of the table it replaces; otherwise a table refresh would lose them.
void KeyspaceMetadata::add_table(const TableMetadata::Ptr& table, uint64_t serial) {
  TableMetadata::Map* tables = tables_.mutable_get();
  TableMetadata::Map::iterator it = tables->find(table->name());
  if (it != tables->end()) {
    TableMetadata::Ptr older = it->second; // kept alive while its views move over
    // Has to come before carry_views(), which works on the new table's own list.
    table->mutable_views() = older->views();
    carry_views(table.get(), serial);
    it->second = table;
  } else {
    tables->insert(std::make_pair(table->name(), table));
  }
}

// Gives a table that may be changed under this serial, or null if the keyspace has none of that
// name. The first call of an update makes the copy, and later calls with the same serial return
// that copy.
TableMetadata* KeyspaceMetadata::table_for_update(const std::string& name, uint64_t serial) {
  TableMetadata::Map* tables = tables_.mutable_get();
  TableMetadata::Map::iterator it = tables->find(name);
  if (it == tables->end()) return nullptr;
  if (it->second->serial() == serial) return it->second.get();
  // Holds the older table after its map entry is overwritten, while the views that still name it
  // as their base are being replaced.
  TableMetadata::Ptr older = it->second;
  TableMetadata::Ptr copy(new TableMetadata(*older));
  // Marks the copy as belonging to this update. Without it the next call would copy again and drop
  // the changes made in between.
  copy->set_serial(serial);
  it->second = copy;
  carry_views(copy.get(), serial);
  return copy.get();
}

// The counterpart of table_for_update() for views. A view that a table lists cannot be copied by
// itself, as the table's list would still point at the older object, so the copying starts from
// the base table.
ViewMetadata* KeyspaceMetadata::view_for_update(const std::string& name, uint64_t serial) {
  ViewMetadata::Map* views = views_.mutable_get();
  ViewMetadata::Map::iterator it = views->find(name);
  if (it == views->end()) return nullptr;
  if (it->second->serial() == serial) return it->second.get();

  // Copying the base table copies the views it lists, this one included.
  if (table_for_update(it->second->base_table()->name(), serial) != nullptr) {
    // Looks the name up again because carry_views() may have put a copy into the map meanwhile. If
    // that copy bears the serial, it is the view to change.
    it = views_.mutable_get()->find(name);
    if (it->second->serial() == serial) return it->second.get();
  }
  // No table of the map lists this view, so it can be replaced alone.
  ViewMetadata::Ptr copy(new ViewMetadata(*it->second));
  copy->set_serial(serial);
  it->second = copy;
  return copy.get();
}

// Stores a view and lists it with its base table. The base table's list is edited in place and the
// table is not copied, so the caller must give the view a table that this update may change.
void KeyspaceMetadata::add_view(const ViewMetadata::Ptr& view, uint64_t serial) {
  TableMetadata* base = const_cast<TableMetadata*>(view->base_table());
  ViewMetadata::Map* views = views_.mutable_get();
  ViewMetadata::Map::iterator it = views->find(view->name());
  if (it != views->end()) {
    const TableMetadata* older_base = it->second->base_table();
    // The view of that name was based on another table object. Its entry has to leave that table's
    // list, or the list would point at a view the map no longer holds.
    if (older_base != base) {
      // This may put a fresh copy of the older view into the map; the assignment at the end of the
      // method overwrites it.
      TableMetadata* other = table_for_update(older_base->name(), serial);
      if (other != nullptr) other->drop_view(view->name());
    }
  }
  // The older view of that name leaves the base table's list: one entry per name.
  TableMetadata::ViewVec& listed = base->mutable_views();
  // Names are read through the borrowed pointers, so this must come before the map lets go of the
  // older view. It scans the whole list and needs no sorted order, which the append below may
  // break.
  listed.erase(std::remove_if(listed.begin(), listed.end(),
                              [&](const ViewMetadata* v) { return v->name() == view->name(); }),
               listed.end());
  listed.push_back(view.get());
  (*views_.mutable_get())[view->name()] = view;
}

void KeyspaceMetadata::add_function(const FunctionMetadata::Ptr& function) {
  (*functions_.mutable_get())[function->name()] = function;
}

void KeyspaceMetadata::add_aggregate(const AggregateMetadata::Ptr& aggregate) {
  (*aggregates_.mutable_get())[aggregate->name()] = aggregate;
}

// One name serves for both kinds, and tables are tried first. Dropping a table takes its views
// along; dropping a view changes its base table. An unknown name does nothing.
void KeyspaceMetadata::drop_table_or_view(const std::string& name, uint64_t serial) {
  TableMetadata::Map* tables = tables_.mutable_get();
  TableMetadata::Map::iterator it = tables->find(name);
  if (it != tables->end()) {
    // The names are copied first because erasing a view from the map may release it, and with it
    // the name that the erase would still be reading.
    std::vector<std::string> view_names;
    for (const ViewMetadata* view : it->second->views())
      view_names.push_back(view->name());
    ViewMetadata::Map* views = views_.mutable_get();
    for (const std::string& view_name : view_names)
      views->erase(view_name);
    tables->erase(it);
    return;
  }

  ViewMetadata::Map* views = views_.mutable_get();
  ViewMetadata::Map::iterator view = views->find(name);
  if (view == views->end()) return;
  // The base table lists the view by a borrowed pointer: it leaves the list first.
  TableMetadata* base = table_for_update(view->second->base_table()->name(), serial);
  if (base != nullptr) base->drop_view(name);
  views_.mutable_get()->erase(name);
}

// Erasing by key does nothing when the name is unknown, so this and the two methods below can be
// repeated without harm.
void KeyspaceMetadata::drop_user_type(const std::string& name) {
  user_types_.mutable_get()->erase(name);
}

void KeyspaceMetadata::drop_function(const std::string& full_name) {
  functions_.mutable_get()->erase(full_name);
}

void KeyspaceMetadata::drop_aggregate(const std::string& full_name) {
  aggregates_.mutable_get()->erase(full_name);
}

} // namespace cass
