#include "protocol/responses/result_response.hpp"

#include "core/c_boundary.hpp"
#include "core/fixed_vector.hpp"
#include "values/decode.hpp"
#include "values/value.hpp"

#include <array>
#include <new>
#include <vector>

namespace cass {

namespace {

// Flags of the metadata.
enum { GLOBAL_TABLE_SPEC = 0x0001, HAS_MORE_PAGES = 0x0002, NO_METADATA = 0x0004 };

// The plain type ids known to protocols 1 to 4: custom is 0x0000, then ascii (0x0001) up to
// tinyint (0x0014).
const uint16_t LAST_PLAIN_TYPE = CASS_VALUE_TYPE_TINY_INT;

// Reads one [option] type. Plain types are shared through a cache that is fresh for every
// column, so repeated plain types inside one column type are one object.
class TypeDecoder {
public:
  explicit TypeDecoder(BodyReader* reader) : reader_(reader) {}

  bool decode(DataType::ConstPtr* out) { return decode(0, out); }

private:
  bool decode(int nesting, DataType::ConstPtr* out) {
    uint16_t id;
    if (!reader_->read_uint16(&id)) return false;
    switch (id) {
    case CASS_VALUE_TYPE_CUSTOM: {
      StringRef class_name;
      if (!reader_->read_string(&class_name)) return false;
      *out = DataType::ConstPtr(new CustomType(class_name.to_string()));
      return true;
    }
    case CASS_VALUE_TYPE_LIST:
    case CASS_VALUE_TYPE_SET:
    case CASS_VALUE_TYPE_MAP: {
      if (nesting >= ResultResponse::MAX_TYPE_NESTING) return false;
      DataType::Vec types(id == CASS_VALUE_TYPE_MAP ? 2 : 1);
      for (DataType::ConstPtr& type : types) {
        if (!decode(nesting + 1, &type)) return false;
      }
      *out = DataType::ConstPtr(new CollectionType(static_cast<CassValueType>(id), types, false));
      return true;
    }
    case CASS_VALUE_TYPE_UDT: {
      if (nesting >= ResultResponse::MAX_TYPE_NESTING) return false;
      StringRef keyspace;
      StringRef type_name;
      uint16_t count;
      if (!reader_->read_string(&keyspace) || !reader_->read_string(&type_name) ||
          !reader_->read_uint16(&count)) {
        return false;
      }
      SharedRefPtr<UserType> user_type(
          new UserType(keyspace.to_string(), type_name.to_string(), false));
      for (uint16_t i = 0; i < count; ++i) {
        StringRef name;
        DataType::ConstPtr type;
        if (!reader_->read_string(&name) || !decode(nesting + 1, &type)) return false;
        user_type->add_field(name.to_string(), type);
      }
      *out = user_type;
      return true;
    }
    case CASS_VALUE_TYPE_TUPLE: {
      if (nesting >= ResultResponse::MAX_TYPE_NESTING) return false;
      uint16_t count;
      if (!reader_->read_uint16(&count)) return false;
      // Each component takes at least its 2-byte id.
      if (static_cast<size_t>(count) * 2 > reader_->remaining()) return false;
      DataType::Vec types(count);
      for (DataType::ConstPtr& type : types) {
        if (!decode(nesting + 1, &type)) return false;
      }
      *out = DataType::ConstPtr(new TupleType(types, false));
      return true;
    }
    default:
      if (id > LAST_PLAIN_TYPE) return false; // unknown to every protocol version we speak
      if (!cache_[id])
        cache_[id] = DataType::ConstPtr(new DataType(static_cast<CassValueType>(id)));
      *out = cache_[id];
      return true;
    }
  }

  BodyReader* reader_;
  std::array<DataType::ConstPtr, LAST_PLAIN_TYPE + 1> cache_;
};

} // namespace

bool ResultResponse::decode(int protocol_version, const char* data, size_t size) {
  protocol_version_ = protocol_version;
  BodyReader reader(data, size);
  int32_t kind;
  if (!reader.read_int32(&kind)) return false;
  switch (kind) {
  case CASS_RESULT_KIND_VOID:
  case CASS_RESULT_KIND_SCHEMA_CHANGE:
    // The request path acts on the kind alone.
    kind_ = kind;
    return true;
  case CASS_RESULT_KIND_ROWS:
    kind_ = kind;
    return decode_metadata(&reader, &metadata_, false, &column_count_) && decode_rows(&reader);
  case CASS_RESULT_KIND_SET_KEYSPACE: kind_ = kind; return reader.read_string(&keyspace_);
  case CASS_RESULT_KIND_PREPARED: {
    kind_ = kind;
    int32_t ignored;
    if (!reader.read_short_bytes(&prepared_id_) ||
        !decode_metadata(&reader, &metadata_, protocol_version >= 4, &ignored)) {
      return false;
    }
    return protocol_version < 2 || decode_metadata(&reader, &result_metadata_, false, &ignored);
  }
  default: return false;
  }
}

bool ResultResponse::decode_metadata(BodyReader* reader, ResultMetadata::ConstPtr* target,
                                     bool has_pk_indices, int32_t* column_count) {
  int32_t flags;
  int32_t count;
  if (!reader->read_int32(&flags) || !reader->read_int32(&count) || count < 0) return false;
  *column_count = count;

  if (has_pk_indices) {
    int32_t pk_count;
    if (!reader->read_int32(&pk_count) || pk_count < 0 ||
        static_cast<size_t>(pk_count) * 2 > reader->remaining()) {
      return false;
    }
    pk_indices_.reserve(static_cast<size_t>(pk_count));
    for (int32_t i = 0; i < pk_count; ++i) {
      uint16_t index;
      if (!reader->read_uint16(&index) || index >= count) return false;
      pk_indices_.push_back(index);
    }
  }

  has_more_pages_ = (flags & HAS_MORE_PAGES) != 0;
  if (has_more_pages_ && !reader->read_bytes(&paging_state_)) return false;
  // Without a paging state the next page would be the first one again, and a loop over the
  // pages would never end: such a result has no more pages.
  if (paging_state_.size() == 0) has_more_pages_ = false;

  if (flags & NO_METADATA) return true;

  bool global_table_spec = (flags & GLOBAL_TABLE_SPEC) != 0;
  if (global_table_spec && (!reader->read_string(&keyspace_) || !reader->read_string(&table_))) {
    return false;
  }

  // Every definition takes at least a 2-byte name and a 2-byte type id (and 4 more for its own
  // table spec): a count the body cannot hold is refused before room is made for it.
  size_t least = global_table_spec ? 4 : 8;
  if (static_cast<size_t>(count) > reader->remaining() / least) return false;

  ResultMetadata::Ptr metadata(new ResultMetadata(static_cast<size_t>(count), body_buffer()));
  for (int32_t i = 0; i < count; ++i) {
    ColumnDefinition def;
    if (global_table_spec) {
      def.keyspace = keyspace_;
      def.table = table_;
    } else if (!reader->read_string(&def.keyspace) || !reader->read_string(&def.table)) {
      return false;
    }
    TypeDecoder types(reader);
    if (!reader->read_string(&def.name) || !types.decode(&def.data_type)) return false;
    metadata->add(def);
  }
  *target = metadata;
  return true;
}

bool ResultResponse::decode_rows(BodyReader* reader) {
  if (!reader->read_int32(&row_count_) || row_count_ < 0) return false;
  rows_ = reader->position();
  rows_end_ = rows_ + reader->remaining();
  if (metadata_) return decode_values(metadata_.get());
  const ResultMetadata* hint = metadata_hint_;
  metadata_hint_ = nullptr;
  if (hint != nullptr && hint->column_count() == static_cast<size_t>(column_count_) &&
      decode_values(hint)) {
    metadata_.reset(hint);
    return true;
  }
  return check_rows(static_cast<size_t>(column_count_));
}

namespace {

// Whether the items a list, set or map cell announces are all there: a count the content cannot
// hold would otherwise surface as a wrong item count with no items behind it.
bool check_collection_cell(int protocol_version, const DataType* type, const char* data,
                           int32_t size) {
  if (size == 0) return true;
  size_t field = collection_field_size(protocol_version);
  const char* pos = data;
  const char* end = pos + size;
  if (static_cast<size_t>(size) < field) return false;
  int64_t count = field == 2 ? static_cast<int64_t>(decode_uint16_be(pos))
                             : static_cast<int64_t>(static_cast<int32_t>(decode_uint32_be(pos)));
  pos += field;
  if (count < 0) return false;
  uint64_t items = static_cast<uint64_t>(count) * (type->is_map() ? 2 : 1);
  // Every item takes at least its size field.
  if (items > static_cast<uint64_t>(end - pos) / field) return false;
  for (uint64_t i = 0; i < items; ++i) {
    const char* item;
    int32_t item_size;
    if (!read_item(&pos, end, field, &item, &item_size)) return false;
  }
  return true;
}

// One [bytes] value at *pos before end: its 4-byte signed size, then that many bytes (none for a
// negative size, a null value). False when either would run past end.
inline bool read_value(const char** pos, const char* end, const char** data, int32_t* size) {
  if (end - *pos < 4) return false;
  int32_t length = static_cast<int32_t>(decode_uint32_be(*pos));
  *pos += 4;
  if (length < 0) {
    *data = nullptr;
    *size = -1;
    return true;
  }
  if (static_cast<size_t>(length) > static_cast<size_t>(end - *pos)) return false;
  *data = *pos;
  *size = length;
  *pos += length;
  return true;
}

// The cells of rows rows whose width columns are all scalars (nothing inside a cell to count or
// check), from pos on, a value each at out; *after_first is set to the end of the first row.
// False when a cell runs past end, which must be less than 2 GB past pos: then a size field
// read as unsigned is within the rest of the body only if it is not negative (null).
bool decode_scalar_rows(const char* pos, const char* end, int version, const DataType* const* types,
                        size_t width, int32_t rows, Value* out, const char** after_first) {
  for (int32_t row = 0; row < rows; ++row) {
    for (size_t column = 0; column < width; ++column, ++out) {
      size_t left = static_cast<size_t>(end - pos);
      if (left < 4) return false;
      uint32_t length = decode_uint32_be(pos);
      pos += 4;
      if (length <= left - 4) {
        new (out) Value(version, types[column], pos, static_cast<int32_t>(length), Value::Scalar());
        pos += length;
      } else if (static_cast<int32_t>(length) < 0) {
        new (out) Value(version, types[column]);
      } else {
        return false;
      }
    }
    if (row == 0) *after_first = pos;
  }
  return true;
}

} // namespace

bool ResultResponse::is_row_count_possible(size_t column_count) const {
  if (row_count_ == 0) return true;
  // Rows without columns take no bytes, so nothing in the body backs their count; a reader
  // would walk up to 2^31 empty rows.
  if (column_count == 0) return false;
  return static_cast<uint64_t>(row_count_) * column_count <=
         static_cast<uint64_t>(rows_end_ - rows_) / 4;
}

bool ResultResponse::check_rows(size_t column_count) const {
  if (!is_row_count_possible(column_count)) return false;
  const char* pos = rows_;
  for (uint64_t i = 0, n = static_cast<uint64_t>(row_count_) * column_count; i < n; ++i) {
    const char* data;
    int32_t size;
    if (!read_value(&pos, rows_end_, &data, &size)) return false;
  }
  return true;
}

bool ResultResponse::decode_values(const ResultMetadata* metadata) {
  size_t width = metadata->column_count();
  if (!is_row_count_possible(width)) return false;
  // The only allocation: a body of nothing but null values needs six times its size in values,
  // and a server's page too large for memory is a failed decode, not a crash.
  ValueBlock values;
  if (!values.allocate(static_cast<size_t>(row_count_) * width)) return false;
  // The types of the columns, looked up once for the whole page, and whether a cell of each has
  // parts to check and count (collections) or to count (tuples, user types).
  FixedVector<const DataType*, 32> types; // inline for pages of up to 32 columns
  FixedVector<uint8_t, 32> has_parts;
  try {
    types.resize(width);
    has_parts.resize(width);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (size_t column = 0; column < width; ++column) {
    const DataType* type = metadata->get_column_definition(column).data_type.get();
    types[column] = type;
    has_parts[column] = type != nullptr && (type->is_collection() || type->is_tuple() ||
                                            type->is_user_type());
  }
  // Everything the loops read in locals: the values written would otherwise make the compiler
  // read the body's end and the version back from this response after each one.
  const int version = protocol_version_;
  const char* const end = rows_end_;
  const DataType* const* column_types = types.data();
  const uint8_t* column_has_parts = has_parts.data();
  const char* pos = rows_;
  const char* after_first = rows_;
  Value* out = values.data();
  // Pages of scalar columns (most pages) take a loop of their own.
  bool is_scalar = end - pos < INT32_MAX;
  for (size_t column = 0; column < width; ++column)
    is_scalar = is_scalar && !has_parts[column];
  if (is_scalar) {
    if (!decode_scalar_rows(pos, end, version, column_types, width, row_count_, out, &after_first))
      return false;
  } else {
    for (int32_t row = 0; row < row_count_; ++row) {
      for (size_t column = 0; column < width; ++column, ++out) {
        const DataType* type = column_types[column];
        const char* data;
        int32_t size;
        if (!read_value(&pos, end, &data, &size)) return false;
        if (!column_has_parts[column]) {
          new (out) Value(version, type, data, size, Value::Scalar());
          continue;
        }
        if (size > 0 && type->is_collection() &&
            !check_collection_cell(version, type, data, size)) {
          return false;
        }
        new (out) Value(version, type, data, size);
      }
      if (row == 0) after_first = pos;
    }
  }
  values_.swap(values);
  row_width_ = width;
  rows_ = after_first;
  if (row_count_ > 0) first_row_.show(values_.data(), width);
  return true;
}

bool ResultResponse::set_metadata(const ResultMetadata* metadata) {
  if (metadata == nullptr) {
    // Without metadata rows have no values, and these borrow the types of the metadata that goes.
    first_row_.values().clear();
    values_.reset();
    row_width_ = 0;
    metadata_ = ResultMetadata::ConstPtr();
    return true;
  }
  if (!values_.empty()) return false;
  if (!decode_values(metadata)) return false;
  metadata_.reset(metadata);
  return true;
}

} // namespace cass

namespace {

inline const cass::ResultResponse* to_impl(const CassResult* result) {
  return reinterpret_cast<const cass::ResultResponse*>(result);
}

// The column definition at index of a rows result with metadata, or null.
const cass::ColumnDefinition* rows_column(const CassResult* result, size_t index) {
  if (result == nullptr) return nullptr;
  const cass::ResultResponse* response = to_impl(result);
  if (response->kind() != cass::CASS_RESULT_KIND_ROWS || !response->metadata() ||
      index >= response->metadata()->column_count()) {
    return nullptr;
  }
  return &response->metadata()->get_column_definition(index);
}

} // namespace

extern "C" {

void cass_result_free(const CassResult* result) {
  QOR_C_BEGIN
  if (result != nullptr) to_impl(result)->dec_ref();
  QOR_C_END()
}

size_t cass_result_row_count(const CassResult* result) {
  QOR_C_BEGIN
  if (result == nullptr) return 0;
  const cass::ResultResponse* response = to_impl(result);
  return response->kind() == cass::CASS_RESULT_KIND_ROWS
             ? static_cast<size_t>(response->row_count())
             : 0;
  QOR_C_END(0)
}

size_t cass_result_column_count(const CassResult* result) {
  QOR_C_BEGIN
  if (result == nullptr) return 0;
  const cass::ResultResponse* response = to_impl(result);
  return response->kind() == cass::CASS_RESULT_KIND_ROWS && response->metadata()
             ? response->metadata()->column_count()
             : 0;
  QOR_C_END(0)
}

CassError cass_result_column_name(const CassResult* result, size_t index, const char** name,
                                  size_t* name_length) {
  QOR_C_BEGIN
  if (result == nullptr || name == nullptr || name_length == nullptr) {
    return CASS_ERROR_LIB_BAD_PARAMETERS;
  }
  const cass::ResultResponse* response = to_impl(result);
  if (!response->metadata() || index >= response->metadata()->column_count()) {
    return CASS_ERROR_LIB_INDEX_OUT_OF_BOUNDS;
  }
  if (response->kind() != cass::CASS_RESULT_KIND_ROWS) return CASS_ERROR_LIB_BAD_PARAMETERS;
  const cass::ColumnDefinition& def = response->metadata()->get_column_definition(index);
  *name = def.name.data();
  *name_length = def.name.size();
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CassValueType cass_result_column_type(const CassResult* result, size_t index) {
  QOR_C_BEGIN
  const cass::ColumnDefinition* def = rows_column(result, index);
  return def != nullptr ? def->data_type->value_type() : CASS_VALUE_TYPE_UNKNOWN;
  QOR_C_END(CASS_VALUE_TYPE_UNKNOWN)
}

const CassDataType* cass_result_column_data_type(const CassResult* result, size_t index) {
  QOR_C_BEGIN
  const cass::ColumnDefinition* def = rows_column(result, index);
  return def != nullptr ? reinterpret_cast<const CassDataType*>(def->data_type.get()) : nullptr;
  QOR_C_END(nullptr)
}

const CassRow* cass_result_first_row(const CassResult* result) {
  QOR_C_BEGIN
  if (result == nullptr) return nullptr;
  const cass::ResultResponse* response = to_impl(result);
  if (response->kind() != cass::CASS_RESULT_KIND_ROWS || response->row_count() <= 0) {
    return nullptr;
  }
  return reinterpret_cast<const CassRow*>(&response->first_row());
  QOR_C_END(nullptr)
}

cass_bool_t cass_result_has_more_pages(const CassResult* result) {
  QOR_C_BEGIN
  if (result == nullptr) return cass_false;
  return to_impl(result)->has_more_pages() ? cass_true : cass_false;
  QOR_C_END(cass_false)
}

CassError cass_result_paging_state_token(const CassResult* result, const char** paging_state,
                                         size_t* paging_state_size) {
  QOR_C_BEGIN
  if (result == nullptr || paging_state == nullptr || paging_state_size == nullptr) {
    return CASS_ERROR_LIB_BAD_PARAMETERS;
  }
  const cass::ResultResponse* response = to_impl(result);
  if (!response->has_more_pages()) return CASS_ERROR_LIB_NO_PAGING_STATE;
  *paging_state = response->paging_state().data();
  *paging_state_size = response->paging_state().size();
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

} // extern "C"
