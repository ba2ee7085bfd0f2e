/*
 * Reads a row's values by position or by column name, decodes a row from the result's body, and
 * offers both lookups through the C interface. A name is first turned into an index by the
 * result's metadata, so either way the value comes from get_by_index, whether the row shows a view
 * or holds its own values. The pointers handed out point into that storage.
 */
#include "protocol/responses/row.hpp"

#include "core/c_boundary.hpp"
#include "protocol/responses/result_response.hpp"

#include <cstring>

namespace cass {

const Value* Row::get_by_name(StringRef name) const {
  if (result_ == nullptr || !result_->metadata()) return nullptr;
  IndexVec indices;
  if (result_->metadata()->get_indices(name, &indices) == 0) return nullptr;
  // When several columns match, the first index counts.
  return get_by_index(indices[0]);
}

bool Row::get_string_by_name(StringRef name, std::string* out) const {
  const Value* value = get_by_name(name);
  if (value == nullptr || value->is_null()) return false;
  *out = value->to_string();
  return true;
}

bool decode_row(BodyReader* reader, const ResultResponse* result, ValueVec* values) {
  values->clear();
  const ResultMetadata* metadata = result->metadata().get();
  if (metadata == nullptr) return true;
  size_t count = metadata->column_count();
  values->reserve(count);
  // Remembers where the row began: if the third of five columns is cut short, the reader goes back
  // before the first and values ends up empty.
  BodyReader start(*reader);
  for (size_t i = 0; i < count; ++i) {
    const DataType* type = metadata->get_column_definition(i).data_type.get();
    StringRef content;
    int32_t size;
    if (!reader->read_bytes(&content, &size)) {
      *reader = start;
      values->clear();
      return false;
    }
    // A size of -1 makes a null value, while 0 takes the other branch and keeps its empty content.
    if (size < 0) {
      values->emplace_back(result->protocol_version(), type);
    } else {
      values->emplace_back(result->protocol_version(), type, content.data(), size);
    }
  }
  return true;
}

} // namespace cass

namespace {

inline const cass::Row* to_impl(const CassRow* row) {
  return reinterpret_cast<const cass::Row*>(row);
}

inline const CassValue* to_handle(const cass::Value* value) {
  return reinterpret_cast<const CassValue*>(value);
}

} // namespace

extern "C" {

const CassValue* cass_row_get_column(const CassRow* row, size_t index) {
  QOR_C_BEGIN
  if (row == nullptr) return nullptr;
  return to_handle(to_impl(row)->get_by_index(index));
  QOR_C_END(nullptr)
}

const CassValue* cass_row_get_column_by_name(const CassRow* row, const char* name) {
  QOR_C_BEGIN
  return cass_row_get_column_by_name_n(row, name, name != nullptr ? std::strlen(name) : 0);
  QOR_C_END(nullptr)
}

const CassValue* cass_row_get_column_by_name_n(const CassRow* row, const char* name,
                                               size_t name_length) {
  QOR_C_BEGIN
  if (row == nullptr) return nullptr;
  // A null name with length 0 passes and is looked up as an empty name.
  if (name == nullptr && name_length > 0) return nullptr;
  return to_handle(to_impl(row)->get_by_name(cass::StringRef(name, name_length)));
  QOR_C_END(nullptr)
}

} // extern "C"
