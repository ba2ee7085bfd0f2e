// One row of a ROWS result: a value per column, each a view into the result's body.
#ifndef QOR_ROW_HPP
#define QOR_ROW_HPP

#include "protocol/body_reader.hpp"
#include "values/value.hpp"

#include <string>

namespace cass {

class ResultResponse;

// A row either shows values its result decoded (a view into the result's values) or holds values
// of its own (decode_row, through values()).
class Row {
public:
  explicit Row(const ResultResponse* result = nullptr)
      : result_(result), view_(nullptr), view_count_(0) {}

  const ResultResponse* result() const { return result_; }
  // The row's own values; taking them for writing ends any view.
  ValueVec& values() {
    view_ = nullptr;
    view_count_ = 0;
    return values_;
  }
  // Shows count values at values, which must live as long as this row is used.
  void show(const Value* values, size_t count) {
    view_ = values;
    view_count_ = count;
    values_.clear();
  }
  size_t column_count() const { return view_ != nullptr ? view_count_ : values_.size(); }

  // Null at or past the column count.
  const Value* get_by_index(size_t index) const {
    if (view_ != nullptr) return index < view_count_ ? &view_[index] : nullptr;
    return index < values_.size() ? &values_[index] : nullptr;
  }
  // The first column named name (case-insensitive, exact inside double quotes), or null.
  const Value* get_by_name(StringRef name) const;
  // Copies that column's bytes; false when the column is missing or null.
  bool get_string_by_name(StringRef name, std::string* out) const;

private:
  const ResultResponse* result_;
  const Value* view_;
  size_t view_count_;
  ValueVec values_;
};

// Replaces the content of values by one value per column of result's metadata, read at reader
// (a [bytes] per column; a negative size is a null value of the column's type), and moves the
// reader past the row. False when a size runs past the reader's end; the result checked every
// row when it was decoded, so this does not happen for the rows of a decoded result. Without
// metadata the row has no values and nothing is read. The values borrow their types from the
// result's metadata.
bool decode_row(BodyReader* reader, const ResultResponse* result, ValueVec* values);

} // namespace cass

#endif
