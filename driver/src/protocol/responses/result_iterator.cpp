/*
 * Steps through a result's rows and hands the current one to C callers. next() moves the index and
 * points row_ at values already decoded; row() then chooses between row_ and the result's first
 * row.
 */
#include "protocol/responses/result_iterator.hpp"

#include "core/c_boundary.hpp"

namespace cass {

bool ResultIterator::next() {
  // index_ starts at -1, so 3 rows give true for 0, 1 and 2. The fourth call returns false and
  // leaves the current row in place.
  if (index_ + 1 >= result_->row_count()) return false;
  ++index_;
  if (index_ >= 1) {
    // The result decoded every row already; without metadata the rows have no values.
    const Value* values = result_->row_values(index_);
    if (values != nullptr) {
      row_.show(values, result_->row_width());
    } else {
      row_.values().clear();
    }
  }
  return true;
}

} // namespace cass

namespace {

inline const cass::ResultResponse* result_of(const CassResult* result) {
  return reinterpret_cast<const cass::ResultResponse*>(result);
}

} // namespace

extern "C" {

CassIterator* cass_iterator_from_result(const CassResult* result) {
  QOR_C_BEGIN
  if (result == nullptr) return nullptr;
  // Cast to the base first, because cass_iterator_get_row turns the handle back into an Iterator
  // pointer.
  return reinterpret_cast<CassIterator*>(
      static_cast<cass::Iterator*>(new cass::ResultIterator(result_of(result))));
  QOR_C_END(nullptr)
}

const CassRow* cass_iterator_get_row(const CassIterator* iterator) {
  QOR_C_BEGIN
  if (iterator == nullptr) return nullptr;
  const cass::Iterator* it = reinterpret_cast<const cass::Iterator*>(iterator);
  // The downcast below is valid only for this type.
  if (it->type() != CASS_ITERATOR_TYPE_RESULT) return nullptr;
  return reinterpret_cast<const CassRow*>(static_cast<const cass::ResultIterator*>(it)->row());
  QOR_C_END(nullptr)
}

} // extern "C"
