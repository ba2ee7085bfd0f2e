// The handles of the schema's C interface and the helpers its files share: a handle is the object
// itself seen through an opaque type, names arrive as caller bytes that become map keys without
// throwing, and every getter of a null handle gives the empty result.
#ifndef QOR_SCHEMA_API_HANDLES_HPP
#define QOR_SCHEMA_API_HANDLES_HPP

#include "cass.h"
#include "core/string_ref.hpp"
#include "schema/metadata.hpp"
#include "values/iterator.hpp"

#include <cstring>
#include <exception>
#include <new>
#include <string>

namespace cass {
namespace schema_c {

using SchemaSnapshot = Metadata::SchemaSnapshot;

// Handles are the objects themselves, seen through an opaque type.
#define SCHEMA_HANDLE(Handle, Impl)                                                                \
  inline const Impl* to_impl(const Handle* handle) {                                               \
    return reinterpret_cast<const Impl*>(handle);                                                  \
  }                                                                                                \
  inline const Handle* to_handle(const Impl* impl) {                                               \
    return reinterpret_cast<const Handle*>(impl);                                                  \
  }

SCHEMA_HANDLE(CassSchemaMeta, SchemaSnapshot)
SCHEMA_HANDLE(CassKeyspaceMeta, KeyspaceMetadata)
SCHEMA_HANDLE(CassTableMeta, TableMetadata)
SCHEMA_HANDLE(CassMaterializedViewMeta, ViewMetadata)
SCHEMA_HANDLE(CassColumnMeta, ColumnMetadata)
SCHEMA_HANDLE(CassIndexMeta, IndexMetadata)
SCHEMA_HANDLE(CassFunctionMeta, FunctionMetadata)
SCHEMA_HANDLE(CassAggregateMeta, AggregateMetadata)
SCHEMA_HANDLE(CassValue, Value)
SCHEMA_HANDLE(CassDataType, DataType)

#undef SCHEMA_HANDLE

inline const Iterator* to_impl(const CassIterator* iterator) {
  return reinterpret_cast<const Iterator*>(iterator);
}
inline CassIterator* to_handle(Iterator* iterator) {
  return reinterpret_cast<CassIterator*>(iterator);
}

// A name given by NUL-terminated text; null counts as empty.
inline size_t text_length(const char* text) {
  return text != nullptr ? std::strlen(text) : 0;
}

// Copies the caller's bytes into a key for the schema maps; a null pointer is the empty name.
// False when the copy cannot be made (no memory, an impossible length), which reads as a miss:
// nothing may throw across the C interface.
inline bool make_key(const char* name, size_t length, std::string* key) {
  try {
    if (name != nullptr) {
      key->assign(name, length);
    } else {
      key->clear();
    }
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

inline void write_text(StringRef text, const char** output, size_t* output_length) {
  if (output != nullptr) *output = text.data();
  if (output_length != nullptr) *output_length = text.size();
}

// Every text getter of a null handle writes the empty text.
template <class T, class Getter>
void object_text(const T* object, Getter getter, const char** output, size_t* output_length) {
  write_text(object != nullptr ? StringRef(getter(object)) : StringRef(), output, output_length);
}

inline const CassValue* field_by_name(const MetadataBase* object, const char* name, size_t length) {
  std::string key;
  if (object == nullptr || !make_key(name, length, &key)) return nullptr;
  return to_handle(object->get_field(key));
}

inline CassIterator* fields_iterator(const MetadataBase* object) {
  if (object == nullptr) return nullptr;
  return to_handle(new (std::nothrow)
                       MetadataFieldIterator(CASS_ITERATOR_TYPE_META_FIELD, object->fields()));
}

// A lookup by name in one of the schema's maps: find(key) gives the object or null.
template <class T, class Find>
auto find_by_name(const T* object, const char* name, size_t length, Find find)
    -> decltype(find(object, std::string())) {
  std::string key;
  if (object == nullptr || !make_key(name, length, &key)) return nullptr;
  return find(object, key);
}

} // namespace schema_c
} // namespace cass

#endif
