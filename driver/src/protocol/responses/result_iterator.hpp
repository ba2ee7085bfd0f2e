// Walks the rows of a ROWS result. Row 0 is the result's own first row; later rows are decoded
// one at a time into the iterator's own row, reusing its value vector. The result must outlive
// the iterator.
#ifndef QOR_RESULT_ITERATOR_HPP
#define QOR_RESULT_ITERATOR_HPP

#include "protocol/responses/result_response.hpp"
#include "protocol/responses/row.hpp"
#include "values/iterator.hpp"

namespace cass {

class ResultIterator : public Iterator {
public:
  explicit ResultIterator(const ResultResponse* result)
      : Iterator(CASS_ITERATOR_TYPE_RESULT), result_(result), index_(-1),
        rows_(result->rows_after_first()), row_(result) {}

  bool next() override;
  // The result's first row while the index is 0 or less, the iterator's own row after that.
  const Row* row() const { return index_ <= 0 ? &result_->first_row() : &row_; }

private:
  const ResultResponse* result_;
  int32_t index_;
  BodyReader rows_; // just past the last row decoded
  Row row_;
};

} // namespace cass

#endif
