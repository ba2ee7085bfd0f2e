// Walks the column values of one row. The row (and its result) must outlive the iterator.
#ifndef QOR_ROW_ITERATOR_HPP
#define QOR_ROW_ITERATOR_HPP

#include "protocol/responses/row.hpp"
#include "values/iterator.hpp"

namespace cass {

class RowIterator : public Iterator {
public:
  explicit RowIterator(const Row* row) : Iterator(CASS_ITERATOR_TYPE_ROW), row_(row), index_(-1) {}

  bool next() override;
  // Null before the first successful next.
  const Value* column() const {
    return index_ < 0 ? nullptr : row_->get_by_index(static_cast<size_t>(index_));
  }

private:
  const Row* row_;
  int32_t index_;
};

} // namespace cass

#endif
