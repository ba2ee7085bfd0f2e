// Walks the rows of a ROWS result. Row 0 is the result's own first row; the iterator's own row
// shows each later row's values, which the result decoded. The result must outlive the
// iterator.
#ifndef QOR_RESULT_ITERATOR_HPP
#define QOR_RESULT_ITERATOR_HPP

#include "protocol/responses/result_response.hpp"
#include "protocol/responses/row.hpp"
#include "values/iterator.hpp"

namespace cass {

class ResultIterator : public Iterator {
public:
  explicit ResultIterator(const ResultResponse* result)
      : Iterator(CASS_ITERATOR_TYPE_RESULT), result_(result), index_(-1), row_(result) {}

  bool next() override;
  // The result's first row while the index is 0 or less, the iterator's own row after that.
  const Row* row() const { return index_ <= 0 ? &result_->first_row() : &row_; }

private:
  const ResultResponse* result_;
  int32_t index_;
  Row row_;
};

} // namespace cass

#endif
