/*
 * Makes a prepared statement from a PREPARED result and serves the C functions that bind it,
 * describe its parameters and release it. The constructor finds the partition key's parameter
 * positions either in the result or by matching schema column names, depending on the protocol
 * version. Both ways leave key_indices_ complete or empty, never partial. The C functions cast the
 * opaque handle back and read the parameter metadata that the result holds.
 */
#include "protocol/responses/prepared.hpp"

#include "core/c_boundary.hpp"
#include "core/logger.hpp"
#include "protocol/requests/execute_request.hpp"

#include <cstring>
#include <new>

namespace cass {

Prepared::Prepared(const ResultResponse* result, const std::string& query,
                   const PreparedSchema* schema)
    : result_(result), id_(result->prepared_id().data(), result->prepared_id().size()),
      query_(query) {
  const ResultMetadata* params = parameters();
  // A result sent without metadata counts as having no parameters.
  size_t param_count = params != nullptr ? params->column_count() : 0;
  int protocol_version =
      schema != nullptr ? schema->protocol_version() : result->protocol_version();

  if (protocol_version >= 4) {
    // A key that names a parameter that does not exist cannot be built; a key missing one of its
    // components would route to the wrong replicas, so the whole key is dropped.
    for (size_t index : result->pk_indices()) {
      // ResultResponse::decode keeps each index below the announced column count, but the metadata
      // itself may be absent. param_count is then 0 and even index 0 is refused here.
      if (index >= param_count) {
        LOG_WARN("Partition key index %zu is outside the %zu parameters of prepared query '%s'; "
                 "the query is routed without its partition key",
                 index, param_count, query_.c_str());
        key_indices_.clear();
        return;
      }
      key_indices_.push_back(index);
    }
    return;
  }

  // Below protocol 4 the result carries no key indices, so both the schema and the parameter names
  // are needed to find them.
  if (schema == nullptr || params == nullptr) return;
  std::vector<std::string> key_columns;
  if (!schema->partition_key(std::string(result->keyspace().data(), result->keyspace().size()),
                             std::string(result->table().data(), result->table().size()),
                             &key_columns)) {
    return;
  }
  for (const std::string& column : key_columns) {
    IndexVec indices;
    // 0 matches means that this key column is not a parameter, for instance because the query
    // gives it as a literal. The positions found so far are dropped with it.
    if (params->get_indices(StringRef(column), &indices) == 0) {
      LOG_WARN("Unable to find key column '%s' in prepared query", column.c_str());
      key_indices_.clear();
      return;
    }
    // Pushed in key order, not parameter order: key columns (a, b) with parameters b, a give {1,
    // 0}. When a name matches several parameters, the first is used.
    key_indices_.push_back(indices[0]);
  }
}

} // namespace cass

extern "C" {

// Drops one reference, so the object lives on while others still hold one.
void cass_prepared_free(const CassPrepared* prepared) {
  QOR_C_BEGIN
  if (prepared != nullptr) cass::to_prepared(prepared)->dec_ref();
  QOR_C_END()
}

CassStatement* cass_prepared_bind(const CassPrepared* prepared) {
  QOR_C_BEGIN
  if (prepared == nullptr) return nullptr;
  cass::ExecuteRequest* statement =
      new (std::nothrow) cass::ExecuteRequest(cass::to_prepared(prepared));
  if (statement == nullptr) return nullptr;
  // This reference belongs to the caller, who receives the raw pointer.
  statement->inc_ref();
  return cass::to_cass_statement(statement);
  QOR_C_END(nullptr)
}

CassError cass_prepared_parameter_name(const CassPrepared* prepared, size_t index,
                                       const char** name, size_t* name_length) {
  QOR_C_BEGIN
  if (prepared == nullptr || name == nullptr || name_length == nullptr) {
    return CASS_ERROR_LIB_BAD_PARAMETERS;
  }
  const cass::ResultMetadata* params = cass::to_prepared(prepared)->parameters();
  // Absent metadata gives the same error as an index past the end.
  if (params == nullptr || index >= params->column_count()) {
    return CASS_ERROR_LIB_INDEX_OUT_OF_BOUNDS;
  }
  // The name is a view into the response body, not a copy. It is valid only while the metadata
  // lives, and callers must use the length rather than expect a terminator.
  const cass::ColumnDefinition& def = params->get_column_definition(index);
  *name = def.name.data();
  *name_length = def.name.size();
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

const CassDataType* cass_prepared_parameter_data_type(const CassPrepared* prepared, size_t index) {
  QOR_C_BEGIN
  if (prepared == nullptr) return nullptr;
  const cass::ResultMetadata* params = cass::to_prepared(prepared)->parameters();
  if (params == nullptr || index >= params->column_count()) return nullptr;
  // No reference is taken for the caller: the pointer is borrowed from the metadata.
  return reinterpret_cast<const CassDataType*>(
      params->get_column_definition(index).data_type.get());
  QOR_C_END(nullptr)
}

const CassDataType* cass_prepared_parameter_data_type_by_name(const CassPrepared* prepared,
                                                              const char* name) {
  // strlen must not see a null pointer, so a null name is passed on with length 0.
  QOR_C_BEGIN
  return cass_prepared_parameter_data_type_by_name_n(prepared, name,
                                                     name != nullptr ? strlen(name) : 0);
  QOR_C_END(nullptr)
}

const CassDataType* cass_prepared_parameter_data_type_by_name_n(const CassPrepared* prepared,
                                                                const char* name,
                                                                size_t name_length) {
  // A null name is accepted only with length 0, and is then looked up as an empty name.
  QOR_C_BEGIN
  if (prepared == nullptr || (name == nullptr && name_length > 0)) return nullptr;
  const cass::ResultMetadata* params = cass::to_prepared(prepared)->parameters();
  if (params == nullptr) return nullptr;
  cass::IndexVec indices;
  cass::StringRef lookup = name != nullptr ? cass::StringRef(name, name_length) : cass::StringRef();
  if (params->get_indices(lookup, &indices) == 0) {
    return nullptr;
  }
  // Of several parameters with this name, the first one's type is returned.
  return reinterpret_cast<const CassDataType*>(
      params->get_column_definition(indices[0]).data_type.get());
  QOR_C_END(nullptr)
}

} // extern "C"
