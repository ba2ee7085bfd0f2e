/*
 * Steps through a row's columns in order behind the C iterator interface; next must succeed once
 * before a column can be read.
 */
#include "protocol/responses/row_iterator.hpp"

#include "core/c_boundary.hpp"

namespace cass {

bool RowIterator::next() {
  // With two columns, index_ goes from -1 to 0 and 1, then next returns false and leaves it at 1.
  if (static_cast<size_t>(index_ + 1) >= row_->column_count()) return false;
  ++index_;
  return true;
}

} // namespace cass

extern "C" {

CassIterator* cass_iterator_from_row(const CassRow* row) {
  QOR_C_BEGIN
  return reinterpret_cast<CassIterator*>(
      static_cast<cass::Iterator*>(new cass::RowIterator(reinterpret_cast<const cass::Row*>(row))));
  QOR_C_END(nullptr)
}

const CassValue* cass_iterator_get_column(const CassIterator* iterator) {
  QOR_C_BEGIN
  if (iterator == nullptr) return nullptr;
  // The handle was made from an Iterator pointer, so it is read back as one before the type check
  // permits the downcast.
  const cass::Iterator* it = reinterpret_cast<const cass::Iterator*>(iterator);
  if (it->type() != CASS_ITERATOR_TYPE_ROW) return nullptr;
  return reinterpret_cast<const CassValue*>(static_cast<const cass::RowIterator*>(it)->column());
  QOR_C_END(nullptr)
}

} // extern "C"
