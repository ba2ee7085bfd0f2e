/*
 * Keeps one reference on the body while the column definitions exist.
 */
#include "protocol/responses/result_metadata.hpp"

namespace cass {

ResultMetadata::ResultMetadata(size_t column_count, RefBuffer* body)
    : body_(body), defs_(column_count) {
  if (body_ != nullptr) body_->inc_ref();
}

ResultMetadata::~ResultMetadata() {
  // Cleared first, as the definitions hold views into the body released next.
  defs_.clear();
  if (body_ != nullptr) body_->dec_ref();
}

} // namespace cass
