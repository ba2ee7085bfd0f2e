#include "protocol/responses/row_iterator.hpp"

namespace cass {

bool RowIterator::next() {
  if (static_cast<size_t>(index_ + 1) >= row_->column_count()) return false;
  ++index_;
  return true;
}

} // namespace cass

extern "C" {

CassIterator* cass_iterator_from_row(const CassRow* row) {
  return reinterpret_cast<CassIterator*>(
      static_cast<cass::Iterator*>(new cass::RowIterator(reinterpret_cast<const cass::Row*>(row))));
}

const CassValue* cass_iterator_get_column(const CassIterator* iterator) {
  if (iterator == nullptr) return nullptr;
  const cass::Iterator* it = reinterpret_cast<const cass::Iterator*>(iterator);
  if (it->type() != CASS_ITERATOR_TYPE_ROW) return nullptr;
  return reinterpret_cast<const CassValue*>(static_cast<const cass::RowIterator*>(it)->column());
}

} // extern "C"
