/*
 * Turns calls on opaque handles into reads of a schema snapshot: the snapshot itself, its
 * keyspaces, and the functions and aggregates inside them. A caller starts from a snapshot handle,
 * reaches a keyspace by name or by iterator, and goes on to borrowed objects that belong to the
 * same snapshot, so the snapshot must be freed last. Functions and aggregates are found by a key
 * built from the name and the argument types. The getters at the end recover an iterator's current
 * object by testing the iterator's concrete class, so the wrong kind of iterator yields null.
 */
#include "schema/schema_api.hpp"

#include "core/c_boundary.hpp"
#include "schema/schema_api_handles.hpp"

#include <cstring>
#include <exception>
#include <new>
#include <vector>

namespace cass {

// The handle is the address of a heap SchemaSnapshot, which is why cass_schema_meta_free can cast
// it back and delete it as that same type. With std::nothrow a failed allocation of the object
// becomes a null handle instead of an exception.
CassSchemaMeta* new_schema_meta(const Metadata::SchemaSnapshot& snapshot) {
  return reinterpret_cast<CassSchemaMeta*>(new (std::nothrow) Metadata::SchemaSnapshot(snapshot));
}

// Cuts at every comma and leaves the trimming and dropping of pieces to full_function_name. A
// comma inside a nested type is cut too, which does no harm because the pieces are joined with
// commas again: "map<int, text>" splits into "map<int" and " text>" and comes back as
// "map<int,text>".
void append_function_signature(StringRef arguments, std::string* name) {
  std::vector<std::string> pieces;
  size_t start = 0;
  // The test is <= so that the text after the last comma is taken even when it is empty. For "int,
  // text" (9 characters) the pieces are [0,3) and [4,9), then start becomes 10 and the loop ends.
  // Empty arguments give one empty piece, then start is 1.
  while (start <= arguments.size()) {
    size_t comma = arguments.find(",", start);
    // Without a further comma the piece runs to the end. Setting comma to the size also makes the
    // next start size + 1, which is what stops the loop.
    if (comma == StringRef::npos) comma = arguments.size();
    pieces.push_back(arguments.substr(start, comma - start).to_string());
    start = comma + 1;
  }
  *name = Metadata::full_function_name(*name, pieces);
}

} // namespace cass

// ---------------------------------------------------------------------------------------------
// C interface
// ---------------------------------------------------------------------------------------------

using namespace cass::schema_c;

namespace {

using cass::AggregateMetadata;
using cass::ColumnMetadata;
using cass::DataType;
using cass::FunctionMetadata;
using cass::IndexMetadata;
using cass::Iterator;
using cass::KeyspaceMetadata;
using cass::Metadata;
using cass::MetadataBase;
using cass::MetadataFieldIterator;
using cass::StringRef;
using cass::TableMetadata;
using cass::TableMetadataBase;
using cass::Value;
using cass::ViewMetadata;

// Functions and aggregates are stored under name(argument types).
template <class T, class Find>
const T* find_overload(const KeyspaceMetadata* keyspace, const char* name, size_t name_length,
                       const char* arguments, size_t arguments_length, Find find) {
  // make_key puts the bare name here first, and the signature is then built from that same string,
  // so the two steps cannot be swapped. A null keyspace must be turned away before find, which
  // dereferences it untested.
  std::string full_name;
  if (keyspace == nullptr || !make_key(name, name_length, &full_name)) return nullptr;
  try {
    // Building the signature allocates strings, so it has a catch of its own, and a failure reads
    // as a name that was not found. Null arguments count as an empty list and produce a key of the
    // form "name()".
    cass::append_function_signature(
        arguments != nullptr ? StringRef(arguments, arguments_length) : StringRef(), &full_name);
  } catch (const std::exception&) {
    return nullptr;
  }
  return find(keyspace, full_name);
}

// The last step of find_overload for functions. It relies on a non-null keyspace and on a key that
// already carries the argument types.
const FunctionMetadata* function_of(const KeyspaceMetadata* keyspace, const std::string& key) {
  return keyspace->get_function(key);
}

// The aggregate counterpart of function_of, with the same preconditions, so that both kinds share
// one way of building keys.
const AggregateMetadata* aggregate_of(const KeyspaceMetadata* keyspace, const std::string& key) {
  return keyspace->get_aggregate(key);
}

// The current item of a schema iterator of class I, or null for any other iterator and before
// the first next.
template <class I> const typename I::Item* current_item(const CassIterator* iterator) {
  // to_impl gives back the Iterator base pointer that to_handle was given, and dynamic_cast checks
  // the real class from there. A null iterator passes through the cast as null, so the getters
  // need no test of their own.
  const I* impl = dynamic_cast<const I*>(to_impl(iterator));
  return impl != nullptr ? impl->item() : nullptr;
}

// The object a current map item or vector element holds (a counted pointer), or null.
template <class I>
auto current_object(const CassIterator* iterator) -> decltype(current_item<I>(iterator)->get()) {
  // get() hands out the bare pointer without taking a count: the schema keeps the object alive,
  // not the caller.
  const typename I::Item* item = current_item<I>(iterator);
  return item != nullptr ? item->get() : nullptr;
}

} // namespace

extern "C" {

// Snapshots.

CASS_EXPORT void cass_schema_meta_free(const CassSchemaMeta* schema_meta) {
  // Null is accepted, since deleting a null pointer does nothing. Keyspaces, names and types
  // obtained through this handle are borrowed and must not be used after this call.
  QOR_C_BEGIN
  delete to_impl(schema_meta);
  QOR_C_END()
}

// Gives the snapshot's own version, not the server's release, which cass_schema_meta_version
// reports. A null handle reads as 0.
CASS_EXPORT cass_uint32_t cass_schema_meta_snapshot_version(const CassSchemaMeta* schema_meta) {
  QOR_C_BEGIN
  return schema_meta != nullptr ? to_impl(schema_meta)->version() : 0;
  QOR_C_END(0)
}

CASS_EXPORT CassVersion cass_schema_meta_version(const CassSchemaMeta* schema_meta) {
  QOR_C_BEGIN
  CassVersion version = {0, 0, 0};
  // The fields are zeroed beforehand, so a null handle yields 0.0.0 rather than indeterminate
  // numbers.
  if (schema_meta != nullptr) {
    const cass::VersionNumber& server = to_impl(schema_meta)->server_version();
    version.major_version = server.major_version();
    version.minor_version = server.minor_version();
    version.patch_version = server.patch_version();
  }
  return version;
  QOR_C_END(CassVersion{})
}

// Measures the text and forwards to the _n form. A null name has length 0 and is looked up as the
// empty name instead of being rejected; the other functions taking NUL-terminated names treat null
// the same way.
CASS_EXPORT const CassKeyspaceMeta*
cass_schema_meta_keyspace_by_name(const CassSchemaMeta* schema_meta, const char* keyspace) {
  QOR_C_BEGIN
  return cass_schema_meta_keyspace_by_name_n(schema_meta, keyspace, text_length(keyspace));
  QOR_C_END(nullptr)
}

// The length counts bytes and the name need not end in NUL, so a name inside a larger buffer
// works. find_by_name turns away a null handle before it calls the lambda, which is why the lambda
// dereferences s without a test.
CASS_EXPORT const CassKeyspaceMeta*
cass_schema_meta_keyspace_by_name_n(const CassSchemaMeta* schema_meta, const char* keyspace,
                                    size_t keyspace_length) {
  QOR_C_BEGIN
  return to_handle(find_by_name(
      to_impl(schema_meta), keyspace, keyspace_length,
      [](const SchemaSnapshot* s, const std::string& key) { return s->get_keyspace(key); }));
  QOR_C_END(nullptr)
}

// Null means a null handle or a failed allocation, not a schema without keyspaces. The iterator is
// a heap object of its own, separate from the snapshot handle.
CASS_EXPORT CassIterator*
cass_iterator_keyspaces_from_schema_meta(const CassSchemaMeta* schema_meta) {
  QOR_C_BEGIN
  if (schema_meta == nullptr) return nullptr;
  return to_handle(new (std::nothrow) Metadata::KeyspaceIterator(
      CASS_ITERATOR_TYPE_KEYSPACE_META, to_impl(schema_meta)->keyspaces()));
  QOR_C_END(nullptr)
}

// Keyspaces.

CASS_EXPORT void cass_keyspace_meta_name(const CassKeyspaceMeta* keyspace_meta, const char** name,
                                         size_t* name_length) {
  // The spelled-out reference return type matters. With a deduced type the lambda would return a
  // std::string by value, and the pointer written for the caller would refer to a temporary that
  // is already destroyed.
  QOR_C_BEGIN
  object_text(
      to_impl(keyspace_meta),
      [](const KeyspaceMetadata* k) -> const std::string& { return k->name(); }, name, name_length);
  QOR_C_END()
}

// The keyspace converts to MetadataBase on the way into field_by_name, so one helper serves
// keyspaces, functions and aggregates alike. The value returned is lent by the keyspace.
CASS_EXPORT const CassValue* cass_keyspace_meta_field_by_name(const CassKeyspaceMeta* keyspace_meta,
                                                              const char* name) {
  QOR_C_BEGIN
  return field_by_name(to_impl(keyspace_meta), name, text_length(name));
  QOR_C_END(nullptr)
}

// name_length is taken as given and must not exceed the readable bytes. With a null name it is
// ignored, because make_key then just clears the key.
CASS_EXPORT const CassValue*
cass_keyspace_meta_field_by_name_n(const CassKeyspaceMeta* keyspace_meta, const char* name,
                                   size_t name_length) {
  QOR_C_BEGIN
  return field_by_name(to_impl(keyspace_meta), name, name_length);
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassTableMeta*
cass_keyspace_meta_table_by_name(const CassKeyspaceMeta* keyspace_meta, const char* table) {
  QOR_C_BEGIN
  return cass_keyspace_meta_table_by_name_n(keyspace_meta, table, text_length(table));
  QOR_C_END(nullptr)
}

// Tables and views need separate lookups because their handles are cast back to different classes,
// TableMetadata here and ViewMetadata for views.
CASS_EXPORT const CassTableMeta*
cass_keyspace_meta_table_by_name_n(const CassKeyspaceMeta* keyspace_meta, const char* table,
                                   size_t table_length) {
  QOR_C_BEGIN
  return to_handle(find_by_name(
      to_impl(keyspace_meta), table, table_length,
      [](const KeyspaceMetadata* k, const std::string& key) { return k->get_table(key); }));
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassMaterializedViewMeta*
cass_keyspace_meta_materialized_view_by_name(const CassKeyspaceMeta* keyspace_meta,
                                             const char* view) {
  QOR_C_BEGIN
  return cass_keyspace_meta_materialized_view_by_name_n(keyspace_meta, view, text_length(view));
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassMaterializedViewMeta*
cass_keyspace_meta_materialized_view_by_name_n(const CassKeyspaceMeta* keyspace_meta,
                                               const char* view, size_t view_length) {
  QOR_C_BEGIN
  return to_handle(find_by_name(
      to_impl(keyspace_meta), view, view_length,
      [](const KeyspaceMetadata* k, const std::string& key) { return k->get_view(key); }));
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassDataType*
cass_keyspace_meta_user_type_by_name(const CassKeyspaceMeta* keyspace_meta, const char* type) {
  QOR_C_BEGIN
  return cass_keyspace_meta_user_type_by_name_n(keyspace_meta, type, text_length(type));
  QOR_C_END(nullptr)
}

// The user type is converted to its DataType base before to_handle, because to_impl casts a
// CassDataType handle straight back to DataType and a reinterpret_cast does not adjust the
// pointer.
CASS_EXPORT const CassDataType*
cass_keyspace_meta_user_type_by_name_n(const CassKeyspaceMeta* keyspace_meta, const char* type,
                                       size_t type_length) {
  QOR_C_BEGIN
  return to_handle(static_cast<const DataType*>(find_by_name(
      to_impl(keyspace_meta), type, type_length,
      [](const KeyspaceMetadata* k, const std::string& key) { return k->get_user_type(key); })));
  QOR_C_END(nullptr)
}

// All argument types come in one comma-separated string. Null or empty text selects the overload
// that takes no arguments; it does not match every overload of the name.
CASS_EXPORT const CassFunctionMeta*
cass_keyspace_meta_function_by_name(const CassKeyspaceMeta* keyspace_meta, const char* name,
                                    const char* arguments) {
  QOR_C_BEGIN
  return cass_keyspace_meta_function_by_name_n(keyspace_meta, name, text_length(name), arguments,
                                               text_length(arguments));
  QOR_C_END(nullptr)
}

// Apart from white space the types must be spelled and ordered as stored: "int,text" and "int,
// text" reach the same key, "text,int" reaches another. A miss and a key that could not be built
// both give null.
CASS_EXPORT const CassFunctionMeta*
cass_keyspace_meta_function_by_name_n(const CassKeyspaceMeta* keyspace_meta, const char* name,
                                      size_t name_length, const char* arguments,
                                      size_t arguments_length) {
  QOR_C_BEGIN
  return to_handle(find_overload<FunctionMetadata>(to_impl(keyspace_meta), name, name_length,
                                                   arguments, arguments_length, function_of));
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassAggregateMeta*
cass_keyspace_meta_aggregate_by_name(const CassKeyspaceMeta* keyspace_meta, const char* name,
                                     const char* arguments) {
  QOR_C_BEGIN
  return cass_keyspace_meta_aggregate_by_name_n(keyspace_meta, name, text_length(name), arguments,
                                                text_length(arguments));
  QOR_C_END(nullptr)
}

// Differs from the function lookup only in the final step, aggregate_of. An aggregate defined for
// several types has one key for each, such as "sum(int)" and "sum(double)", so the argument text
// is needed to choose.
CASS_EXPORT const CassAggregateMeta*
cass_keyspace_meta_aggregate_by_name_n(const CassKeyspaceMeta* keyspace_meta, const char* name,
                                       size_t name_length, const char* arguments,
                                       size_t arguments_length) {
  QOR_C_BEGIN
  return to_handle(find_overload<AggregateMetadata>(to_impl(keyspace_meta), name, name_length,
                                                    arguments, arguments_length, aggregate_of));
  QOR_C_END(nullptr)
}

// The class created here is the one cass_iterator_get_table_meta tests for. Changing it without
// changing that getter would make the getter return null for every item.
CASS_EXPORT CassIterator*
cass_iterator_tables_from_keyspace_meta(const CassKeyspaceMeta* keyspace_meta) {
  QOR_C_BEGIN
  if (keyspace_meta == nullptr) return nullptr;
  return to_handle(new (std::nothrow) KeyspaceMetadata::TableIterator(
      CASS_ITERATOR_TYPE_TABLE_META, to_impl(keyspace_meta)->tables()));
  QOR_C_END(nullptr)
}

// A keyspace's views are walked by ViewIteratorMap, a table's by ViewIteratorVec. Neither is given
// a type constant here, unlike the other iterators.
CASS_EXPORT CassIterator*
cass_iterator_materialized_views_from_keyspace_meta(const CassKeyspaceMeta* keyspace_meta) {
  QOR_C_BEGIN
  if (keyspace_meta == nullptr) return nullptr;
  return to_handle(new (std::nothrow) cass::ViewIteratorMap(to_impl(keyspace_meta)->views()));
  QOR_C_END(nullptr)
}

// The items are read with cass_iterator_get_user_type, which presents them as CassDataType
// handles, the same form the lookup by name returns.
CASS_EXPORT CassIterator*
cass_iterator_user_types_from_keyspace_meta(const CassKeyspaceMeta* keyspace_meta) {
  QOR_C_BEGIN
  if (keyspace_meta == nullptr) return nullptr;
  return to_handle(new (std::nothrow) KeyspaceMetadata::TypeIterator(
      CASS_ITERATOR_TYPE_TYPE_META, to_impl(keyspace_meta)->user_types()));
  QOR_C_END(nullptr)
}

// Overloads of one name come out as separate items, since they are stored under separate
// signatures. cass_function_meta_full_name tells them apart.
CASS_EXPORT CassIterator*
cass_iterator_functions_from_keyspace_meta(const CassKeyspaceMeta* keyspace_meta) {
  QOR_C_BEGIN
  if (keyspace_meta == nullptr) return nullptr;
  return to_handle(new (std::nothrow) KeyspaceMetadata::FunctionIterator(
      CASS_ITERATOR_TYPE_FUNCTION_META, to_impl(keyspace_meta)->functions()));
  QOR_C_END(nullptr)
}

CASS_EXPORT CassIterator*
cass_iterator_aggregates_from_keyspace_meta(const CassKeyspaceMeta* keyspace_meta) {
  QOR_C_BEGIN
  if (keyspace_meta == nullptr) return nullptr;
  return to_handle(new (std::nothrow) KeyspaceMetadata::AggregateIterator(
      CASS_ITERATOR_TYPE_AGGREGATE_META, to_impl(keyspace_meta)->aggregates()));
  QOR_C_END(nullptr)
}

// No null test is needed here: to_impl is only a cast, and fields_iterator returns null for a null
// object.
CASS_EXPORT CassIterator*
cass_iterator_fields_from_keyspace_meta(const CassKeyspaceMeta* keyspace_meta) {
  QOR_C_BEGIN
  return fields_iterator(to_impl(keyspace_meta));
  QOR_C_END(nullptr)
}

// Functions.

CASS_EXPORT void cass_function_meta_name(const CassFunctionMeta* function_meta, const char** name,
                                         size_t* name_length) {
  // simple_name() is the name without argument types, so overloads give the same text. Either
  // output pointer may be null when the caller does not want that part.
  QOR_C_BEGIN
  object_text(
      to_impl(function_meta),
      [](const FunctionMetadata* f) -> const std::string& { return f->simple_name(); }, name,
      name_length);
  QOR_C_END()
}

CASS_EXPORT void cass_function_meta_full_name(const CassFunctionMeta* function_meta,
                                              const char** full_name, size_t* full_name_length) {
  // For functions name() is the form with the argument types, the one find_overload has to
  // reproduce, so it must not be swapped with simple_name().
  QOR_C_BEGIN
  object_text(
      to_impl(function_meta),
      [](const FunctionMetadata* f) -> const std::string& { return f->name(); }, full_name,
      full_name_length);
  QOR_C_END()
}

CASS_EXPORT void cass_function_meta_body(const CassFunctionMeta* function_meta, const char** body,
                                         size_t* body_length) {
  // The return type is deduced here, so the lambda returns by value whatever body() gives. That
  // works for a view onto stored text; an owned string would be destroyed before the caller could
  // read it.
  QOR_C_BEGIN
  object_text(
      to_impl(function_meta), [](const FunctionMetadata* f) { return f->body(); }, body,
      body_length);
  QOR_C_END()
}

CASS_EXPORT void cass_function_meta_language(const CassFunctionMeta* function_meta,
                                             const char** language, size_t* language_length) {
  QOR_C_BEGIN
  object_text(
      to_impl(function_meta), [](const FunctionMetadata* f) { return f->language(); }, language,
      language_length);
  QOR_C_END()
}

CASS_EXPORT cass_bool_t
cass_function_meta_called_on_null_input(const CassFunctionMeta* function_meta) {
  // && binds tighter than ?:, so the null test guards the call and the result of both picks the
  // value. A null handle therefore reads as cass_false.
  QOR_C_BEGIN
  return function_meta != nullptr && to_impl(function_meta)->called_on_null_input() ? cass_true
                                                                                    : cass_false;
  QOR_C_END(cass_false)
}

// The bound for cass_function_meta_argument: valid indexes run from 0 to one less than this count,
// and a null handle has none.
CASS_EXPORT size_t cass_function_meta_argument_count(const CassFunctionMeta* function_meta) {
  QOR_C_BEGIN
  return function_meta != nullptr ? to_impl(function_meta)->arguments().size() : 0;
  QOR_C_END(0)
}

CASS_EXPORT CassError cass_function_meta_argument(const CassFunctionMeta* function_meta,
                                                  size_t index, const char** name,
                                                  size_t* name_length, const CassDataType** type) {
  // Both checks come before the first write, so after either error the outputs still hold what the
  // caller had in them.
  QOR_C_BEGIN
  if (function_meta == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  const FunctionMetadata::ArgumentVec& arguments = to_impl(function_meta)->arguments();
  if (index >= arguments.size()) return CASS_ERROR_LIB_INDEX_OUT_OF_BOUNDS;
  // Held by reference so that the name written below does not point into a local copy.
  const FunctionMetadata::Argument& argument = arguments[index];
  write_text(argument.name, name, name_length);
  // The type is lent without adding a count, so the caller must not release it. Like the name
  // outputs, this one may be null and is then skipped.
  if (type != nullptr) *type = to_handle(argument.type.get());
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT const CassDataType*
cass_function_meta_argument_type_by_name(const CassFunctionMeta* function_meta, const char* name) {
  QOR_C_BEGIN
  return cass_function_meta_argument_type_by_name_n(function_meta, name, text_length(name));
  QOR_C_END(nullptr)
}

// Passes a view of the caller's bytes rather than a key string, so there is no copy that could
// fail first. A null name becomes the empty view.
CASS_EXPORT const CassDataType*
cass_function_meta_argument_type_by_name_n(const CassFunctionMeta* function_meta, const char* name,
                                           size_t name_length) {
  QOR_C_BEGIN
  if (function_meta == nullptr) return nullptr;
  StringRef argument = name != nullptr ? StringRef(name, name_length) : StringRef();
  return to_handle(to_impl(function_meta)->get_argument_type(argument));
  QOR_C_END(nullptr)
}

// The handle is the bare pointer out of a counted one; the function's hold on the type keeps it
// valid.
CASS_EXPORT const CassDataType*
cass_function_meta_return_type(const CassFunctionMeta* function_meta) {
  QOR_C_BEGIN
  if (function_meta == nullptr) return nullptr;
  return to_handle(to_impl(function_meta)->return_type().get());
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassValue* cass_function_meta_field_by_name(const CassFunctionMeta* function_meta,
                                                              const char* name) {
  QOR_C_BEGIN
  return field_by_name(to_impl(function_meta), name, text_length(name));
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassValue*
cass_function_meta_field_by_name_n(const CassFunctionMeta* function_meta, const char* name,
                                   size_t name_length) {
  QOR_C_BEGIN
  return field_by_name(to_impl(function_meta), name, name_length);
  QOR_C_END(nullptr)
}

CASS_EXPORT CassIterator*
cass_iterator_fields_from_function_meta(const CassFunctionMeta* function_meta) {
  QOR_C_BEGIN
  return fields_iterator(to_impl(function_meta));
  QOR_C_END(nullptr)
}

// Aggregates.

CASS_EXPORT void cass_aggregate_meta_name(const CassAggregateMeta* aggregate_meta,
                                          const char** name, size_t* name_length) {
  QOR_C_BEGIN
  object_text(
      to_impl(aggregate_meta),
      [](const AggregateMetadata* a) -> const std::string& { return a->simple_name(); }, name,
      name_length);
  QOR_C_END()
}

CASS_EXPORT void cass_aggregate_meta_full_name(const CassAggregateMeta* aggregate_meta,
                                               const char** full_name, size_t* full_name_length) {
  // As with functions, name() includes the argument types and simple_name() does not.
  QOR_C_BEGIN
  object_text(
      to_impl(aggregate_meta),
      [](const AggregateMetadata* a) -> const std::string& { return a->name(); }, full_name,
      full_name_length);
  QOR_C_END()
}

CASS_EXPORT size_t cass_aggregate_meta_argument_count(const CassAggregateMeta* aggregate_meta) {
  QOR_C_BEGIN
  return aggregate_meta != nullptr ? to_impl(aggregate_meta)->argument_types().size() : 0;
  QOR_C_END(0)
}

// An index out of range gives null, since this getter has no error code to return; the function
// counterpart reports CASS_ERROR_LIB_INDEX_OUT_OF_BOUNDS. With two types, indexes 0 and 1 are
// answered and 2 gives null.
CASS_EXPORT const CassDataType*
cass_aggregate_meta_argument_type(const CassAggregateMeta* aggregate_meta, size_t index) {
  QOR_C_BEGIN
  if (aggregate_meta == nullptr) return nullptr;
  const DataType::Vec& types = to_impl(aggregate_meta)->argument_types();
  return index < types.size() ? to_handle(types[index].get()) : nullptr;
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassDataType*
cass_aggregate_meta_return_type(const CassAggregateMeta* aggregate_meta) {
  QOR_C_BEGIN
  if (aggregate_meta == nullptr) return nullptr;
  return to_handle(to_impl(aggregate_meta)->return_type().get());
  QOR_C_END(nullptr)
}

// In CQL the state is the value carried from row to row. Its type can differ from the return type
// when a final function converts it, so neither getter can stand in for the other.
CASS_EXPORT const CassDataType*
cass_aggregate_meta_state_type(const CassAggregateMeta* aggregate_meta) {
  QOR_C_BEGIN
  if (aggregate_meta == nullptr) return nullptr;
  return to_handle(to_impl(aggregate_meta)->state_type().get());
  QOR_C_END(nullptr)
}

// The result is the same kind of handle as a keyspace lookup gives, so it can be passed on to the
// cass_function_meta getters.
CASS_EXPORT const CassFunctionMeta*
cass_aggregate_meta_state_func(const CassAggregateMeta* aggregate_meta) {
  QOR_C_BEGIN
  return aggregate_meta != nullptr ? to_handle(to_impl(aggregate_meta)->state_func()) : nullptr;
  QOR_C_END(nullptr)
}

// Null has two readings, a null aggregate handle or an aggregate whose final_func() is null. CQL
// makes the final function optional, so callers must expect the second.
CASS_EXPORT const CassFunctionMeta*
cass_aggregate_meta_final_func(const CassAggregateMeta* aggregate_meta) {
  QOR_C_BEGIN
  return aggregate_meta != nullptr ? to_handle(to_impl(aggregate_meta)->final_func()) : nullptr;
  QOR_C_END(nullptr)
}

// The initial condition is optional in CQL as well, and a null init_cond() passes through
// to_handle unchanged.
CASS_EXPORT const CassValue*
cass_aggregate_meta_init_cond(const CassAggregateMeta* aggregate_meta) {
  QOR_C_BEGIN
  return aggregate_meta != nullptr ? to_handle(to_impl(aggregate_meta)->init_cond()) : nullptr;
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassValue*
cass_aggregate_meta_field_by_name(const CassAggregateMeta* aggregate_meta, const char* name) {
  QOR_C_BEGIN
  return field_by_name(to_impl(aggregate_meta), name, text_length(name));
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassValue*
cass_aggregate_meta_field_by_name_n(const CassAggregateMeta* aggregate_meta, const char* name,
                                    size_t name_length) {
  QOR_C_BEGIN
  return field_by_name(to_impl(aggregate_meta), name, name_length);
  QOR_C_END(nullptr)
}

CASS_EXPORT CassIterator*
cass_iterator_fields_from_aggregate_meta(const CassAggregateMeta* aggregate_meta) {
  QOR_C_BEGIN
  return fields_iterator(to_impl(aggregate_meta));
  QOR_C_END(nullptr)
}

// Iterators.

CASS_EXPORT const CassKeyspaceMeta* cass_iterator_get_keyspace_meta(const CassIterator* iterator) {
  // The iterator's item is the keyspace object itself, not a counted pointer to it, so
  // current_object with its get() step does not apply here.
  QOR_C_BEGIN
  const Metadata::KeyspaceIterator::Item* keyspace =
      current_item<Metadata::KeyspaceIterator>(iterator);
  return to_handle(keyspace);
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassTableMeta* cass_iterator_get_table_meta(const CassIterator* iterator) {
  QOR_C_BEGIN
  return to_handle(current_object<KeyspaceMetadata::TableIterator>(iterator));
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassMaterializedViewMeta*
cass_iterator_get_materialized_view_meta(const CassIterator* iterator) {
  // Tests for the common base because two classes walk views, one for keyspaces and one for
  // tables. Testing for either concrete class would turn the other's views into null.
  QOR_C_BEGIN
  const cass::ViewIteratorBase* views =
      dynamic_cast<const cass::ViewIteratorBase*>(to_impl(iterator));
  return views != nullptr ? to_handle(views->view()) : nullptr;
  QOR_C_END(nullptr)
}

// The conversion to DataType comes before to_handle for the same reason as in the lookup by name;
// a null object stays null through both casts.
CASS_EXPORT const CassDataType* cass_iterator_get_user_type(const CassIterator* iterator) {
  QOR_C_BEGIN
  return to_handle(
      static_cast<const DataType*>(current_object<KeyspaceMetadata::TypeIterator>(iterator)));
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassFunctionMeta* cass_iterator_get_function_meta(const CassIterator* iterator) {
  QOR_C_BEGIN
  return to_handle(current_object<KeyspaceMetadata::FunctionIterator>(iterator));
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassAggregateMeta*
cass_iterator_get_aggregate_meta(const CassIterator* iterator) {
  QOR_C_BEGIN
  return to_handle(current_object<KeyspaceMetadata::AggregateIterator>(iterator));
  QOR_C_END(nullptr)
}

// Serves the columns of tables and of views, since both are walked by the same
// TableMetadataBase::ColumnIterator.
CASS_EXPORT const CassColumnMeta* cass_iterator_get_column_meta(const CassIterator* iterator) {
  QOR_C_BEGIN
  return to_handle(current_object<TableMetadataBase::ColumnIterator>(iterator));
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassIndexMeta* cass_iterator_get_index_meta(const CassIterator* iterator) {
  QOR_C_BEGIN
  return to_handle(current_object<TableMetadata::IndexIterator>(iterator));
  QOR_C_END(nullptr)
}

CASS_EXPORT CassError cass_iterator_get_meta_field_name(const CassIterator* iterator,
                                                        const char** name, size_t* name_length) {
  QOR_C_BEGIN
  const cass::MetadataField* field = current_item<MetadataFieldIterator>(iterator);
  // Nothing has been written on this path, so the caller must test the result before reading name
  // or length.
  if (field == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  write_text(field->name(), name, name_length);
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// Null means either no current field or a field whose value() is null.
// cass_iterator_get_meta_field_name tells them apart: it returns CASS_ERROR_LIB_BAD_PARAMETERS in
// the first case.
CASS_EXPORT const CassValue* cass_iterator_get_meta_field_value(const CassIterator* iterator) {
  QOR_C_BEGIN
  const cass::MetadataField* field = current_item<MetadataFieldIterator>(iterator);
  return field != nullptr ? to_handle(field->value()) : nullptr;
  QOR_C_END(nullptr)
}

} // extern "C"
