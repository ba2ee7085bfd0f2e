// RESULT responses: void, rows, set keyspace, prepared and schema change. For rows the column
// metadata is decoded into a shared ResultMetadata, then every row's values in one pass that also
// checks them against the body (sizes, and the items every list, set and map announces). The
// values are views into the body that borrow their types from the metadata, which the result
// holds for as long as it lives. Rows sent without metadata are only checked for their sizes
// until set_metadata supplies the columns.
#ifndef QOR_RESULT_RESPONSE_HPP
#define QOR_RESULT_RESPONSE_HPP

#include "protocol/response.hpp"
#include "protocol/responses/result_metadata.hpp"
#include "protocol/responses/row.hpp"

#include <vector>

namespace cass {

enum {
  CASS_RESULT_KIND_VOID = 1,
  CASS_RESULT_KIND_ROWS = 2,
  CASS_RESULT_KIND_SET_KEYSPACE = 3,
  CASS_RESULT_KIND_PREPARED = 4,
  CASS_RESULT_KIND_SCHEMA_CHANGE = 5
};

class ResultResponse : public Response {
public:
  using PKIndexVec = std::vector<size_t>;

  // The deepest nesting of collection, tuple and user types a column type may have; deeper
  // types fail the decode rather than recurse without bound.
  static const int MAX_TYPE_NESTING = 64;

  ResultResponse()
      : Response(CQL_OPCODE_RESULT), protocol_version_(0), kind_(CASS_RESULT_KIND_VOID),
        has_more_pages_(false), column_count_(0), row_count_(0), rows_(nullptr), rows_end_(nullptr),
        row_width_(0), first_row_(this) {}

  // False for an unknown kind and for a body that breaks its own lengths and counts: a negative
  // column or row count, rows without columns, an unknown type id, a type nested too deeply, a
  // partition-key index not below the column count, or a row that runs past the body.
  bool decode(int protocol_version, const char* data, size_t size) override;

  int protocol_version() const { return protocol_version_; }
  int kind() const { return kind_; }
  bool has_more_pages() const { return has_more_pages_; }
  // Rows: the columns; prepared: the bound parameters. Null when the answer carried none.
  const ResultMetadata::ConstPtr& metadata() const { return metadata_; }
  // Prepared (protocol 2 and later): the columns of the rows the statement will return.
  const ResultMetadata::ConstPtr& result_metadata() const { return result_metadata_; }
  StringRef paging_state() const { return paging_state_; }
  StringRef prepared_id() const { return prepared_id_; }
  StringRef keyspace() const { return keyspace_; }
  StringRef table() const { return table_; }
  int32_t row_count() const { return row_count_; }
  const Row& first_row() const { return first_row_; }
  // The decoded values of row index (below row_count), row_width of them; null when the rows
  // have not been decoded (no metadata).
  const Value* row_values(int32_t index) const {
    return values_.empty() ? nullptr : values_.data() + static_cast<size_t>(index) * row_width_;
  }
  size_t row_width() const { return row_width_; }
  const PKIndexVec& pk_indices() const { return pk_indices_; }

  // The rows after the first one (all of them while there is no metadata), as a reader over
  // their bytes.
  BodyReader rows_after_first() const { return BodyReader(rows_, rows_end_ - rows_); }

  // Before decode: the columns the rows will have when the body carries no metadata (the
  // prepared statement's, for an EXECUTE that asked the node to skip them). Rows that fit them
  // are decoded at once, in the pass that checks them, and the result takes them as its
  // metadata; other rows are only checked, as without a hint. Borrowed until decode returns.
  void set_metadata_hint(const ResultMetadata* metadata) { metadata_hint_ = metadata; }

  // Supplies the metadata of an EXECUTE answer sent without it and decodes the first row. False,
  // with the metadata left as it was, when the rows do not fit the given columns.
  bool set_metadata(const ResultMetadata* metadata);

private:
  bool decode_metadata(BodyReader* reader, ResultMetadata::ConstPtr* target, bool has_pk_indices,
                       int32_t* column_count);
  bool decode_rows(BodyReader* reader);
  // Whether row_count_ rows of column_count values could fit the rest of the body at all (every
  // value takes at least its 4-byte size); rows without columns never do.
  bool is_row_count_possible(size_t column_count) const;
  // Whether row_count_ rows of column_count values are all there, without decoding them.
  bool check_rows(size_t column_count) const;
  // Decodes every row with metadata's columns into values_, checking each value as it goes; on
  // failure nothing changes.
  bool decode_values(const ResultMetadata* metadata);

  int protocol_version_;
  int kind_;
  bool has_more_pages_;
  ResultMetadata::ConstPtr metadata_;
  ResultMetadata::ConstPtr result_metadata_;
  const ResultMetadata* metadata_hint_ = nullptr;
  StringRef paging_state_;
  StringRef prepared_id_;
  StringRef keyspace_;
  StringRef table_;
  int32_t column_count_; // the count the rows metadata announced, with or without definitions
  int32_t row_count_;
  const char* rows_;     // the row after the first one once decoded, else the first
  const char* rows_end_; // the end of the body
  ValueBlock values_;    // every row's values, row after row (none without rows)
  size_t row_width_;     // values per row in values_
  Row first_row_;
  PKIndexVec pk_indices_;
};

} // namespace cass

#endif
