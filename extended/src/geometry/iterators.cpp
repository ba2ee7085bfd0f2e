// Geometry iterators over binary values and text, and the point text parser.
#include "geometry/iterators.hpp"

#include "core/c_boundary.hpp"

#include <algorithm>
#include <new>

namespace qor {

namespace {

using Token = WktLexer::Token;

// After a "(": zero or more coordinate pairs separated by single commas, then ")".
bool read_pairs(WktLexer* lexer, uint32_t* count) {
  *count = 0;
  // An empty list such as "()" ends here with a count of 0 and is accepted. In both outcomes that
  // return true, the scanner has already taken the ")".
  Token t = lexer->next_token();
  if (t == WktLexer::TK_CLOSE_PAREN) return true;
  for (;;) {
    // Two numbers must follow each other. In "(1 2, 3 4)" the count reaches 2, while "(1 2 3)"
    // fails at the third number, which is neither "," nor ")", and "(1 2,)" fails here because ")"
    // follows the comma.
    if (t != WktLexer::TK_NUMBER || lexer->next_token() != WktLexer::TK_NUMBER) return false;
    // Refusing the text at the limit keeps the count from wrapping round to 0.
    if (*count == UINT32_MAX) return false;
    ++*count;
    t = lexer->next_token();
    if (t == WktLexer::TK_CLOSE_PAREN) return true;
    if (t != WktLexer::TK_COMMA) return false;
    t = lexer->next_token();
  }
}

// The whole text of a line string or polygon by the grammar, with a validating scanner. On
// success `count` holds the pairs (line string) or rings (polygon), `empty` tells the EMPTY form
// and `after_open` stands right after the geometry's first "(". Nothing but blanks may follow.
bool validate_text(const char* text, size_t length, Token keyword, uint32_t* count, bool* empty,
                   WktLexer* after_open) {
  // A validating scanner still checks the form and range of each number but does not store it, so
  // this pass yields counts and no coordinates.
  WktLexer lexer(text, length, true);
  if (lexer.next_token() != keyword) return false;
  Token t = lexer.next_token();
  if (t == WktLexer::TK_EMPTY) {
    *empty = true;
    *count = 0;
    // The trailing text is tested this way, not by asking for TK_EOF, because next_token() gives
    // TK_INVALID when blanks run to the end of the text.
    return lexer.only_blanks_left();
  }
  if (t != WktLexer::TK_OPEN_PAREN) return false;
  *empty = false;
  *after_open = lexer;
  if (keyword == WktLexer::TK_TYPE_LINESTRING) {
    if (!read_pairs(&lexer, count)) return false;
  } else {
    *count = 0;
    // "POLYGON ()" is accepted with 0 rings and is not reported as the EMPTY form.
    t = lexer.next_token();
    if (t != WktLexer::TK_CLOSE_PAREN) {
      for (;;) {
        // The number of points is dropped here; PolygonIterator counts each ring again when the
        // reader reaches it. For "POLYGON ((0 0, 1 1), ())" the first ring gives 2 points, the
        // second 0, and `count` ends at 2.
        uint32_t points;
        if (t != WktLexer::TK_OPEN_PAREN || !read_pairs(&lexer, &points)) return false;
        if (*count == UINT32_MAX) return false;
        ++*count;
        t = lexer.next_token();
        if (t == WktLexer::TK_CLOSE_PAREN) break;
        if (t != WktLexer::TK_COMMA) return false;
        t = lexer.next_token();
      }
    }
  }
  return lexer.only_blanks_left();
}

// Reads "x y" of a validated pair.
bool read_pair(WktLexer* lexer, double* x, double* y) {
  if (lexer->next_token() != WktLexer::TK_NUMBER) return false;
  *x = lexer->number();
  if (lexer->next_token() != WktLexer::TK_NUMBER) return false;
  *y = lexer->number();
  return true;
}

} // namespace

// One pass is enough for a single pair, so this scanner stores numbers from the start. The pair
// goes into locals first, because a text such as "POINT (1 2" fails only after both numbers are
// read and must leave the outputs alone. "POINT EMPTY" is refused, since a "(" has to follow the
// keyword.
CassError parse_point_wkt(const char* text, size_t length, double* x, double* y) {
  WktLexer lexer(text, length, false);
  double px, py;
  if (lexer.next_token() != WktLexer::TK_TYPE_POINT ||
      lexer.next_token() != WktLexer::TK_OPEN_PAREN || !read_pair(&lexer, &px, &py) ||
      lexer.next_token() != WktLexer::TK_CLOSE_PAREN || !lexer.only_blanks_left()) {
    return CASS_ERROR_LIB_BAD_PARAMETERS;
  }
  *x = px;
  *y = py;
  return CASS_OK;
}

// ---- line strings ----

CassError LineStringIterator::reset_binary(const CassValue* value) {
  // The value is read into a local view, so a failure leaves the iterator on its previous geometry
  // and position.
  WkbView view;
  CassError rc = read_line_string_value(value, &view);
  if (rc != CASS_OK) return rc;
  num_points_ = view.count;
  binary_.reset(view);
  current_ = &binary_;
  return CASS_OK;
}

// The iterator keeps a cursor into `text` and makes no copy of the characters, so the text must
// stay alive and unchanged until the last point is read. A text that fails validation changes
// nothing in the iterator.
CassError LineStringIterator::reset_text(const char* text, size_t length) {
  uint32_t count;
  bool empty;
  WktLexer after_open;
  if (!validate_text(text, length, WktLexer::TK_TYPE_LINESTRING, &count, &empty, &after_open)) {
    return CASS_ERROR_LIB_BAD_PARAMETERS;
  }
  num_points_ = count;
  // With no current reader, next_point() reports CASS_ERROR_LIB_INVALID_STATE, the same answer as
  // for an iterator that was never reset.
  if (empty) {
    current_ = nullptr;
    return CASS_OK;
  }
  // The saved scanner is a copy of the validating one and carries its flag. Without this call
  // number() would stay at 0.0 and every coordinate would read as zero.
  after_open.set_validate_only(false);
  text_.reset(after_open);
  current_ = &text_;
  return CASS_OK;
}

CassError LineStringIterator::next_point(double* x, double* y) {
  if (current_ == nullptr) return CASS_ERROR_LIB_INVALID_STATE;
  return current_->next_point(x, y);
}

CassError LineStringIterator::BinaryIterator::next_point(double* x, double* y) {
  // The bytes left decide where the line ends, not num_points(). The cast keeps the comparison
  // signed, to match the pointer difference.
  if (end_ - position_ < static_cast<ptrdiff_t>(WKB_PAIR_SIZE)) return CASS_ERROR_LIB_INVALID_STATE;
  *x = decode_double(position_, byte_order_);
  *y = decode_double(position_ + 8, byte_order_);
  position_ += WKB_PAIR_SIZE;
  return CASS_OK;
}

// The last pair's ")" is taken along with the pair, so a further call finds no number and reports
// the invalid state.
CassError LineStringIterator::TextIterator::next_point(double* x, double* y) {
  if (!read_pair(&lexer_, x, y)) return CASS_ERROR_LIB_INVALID_STATE;
  lexer_.next_token(); // the "," or ")" after the pair
  return CASS_OK;
}

// ---- polygons ----

CassError PolygonIterator::reset_binary(const CassValue* value) {
  WkbView view;
  CassError rc = read_polygon_value(value, &view);
  if (rc != CASS_OK) return rc;
  num_rings_ = view.count;
  binary_.reset(view);
  current_ = &binary_;
  return CASS_OK;
}

CassError PolygonIterator::reset_text(const char* text, size_t length) {
  uint32_t count;
  bool empty;
  WktLexer after_open;
  if (!validate_text(text, length, WktLexer::TK_TYPE_POLYGON, &count, &empty, &after_open)) {
    return CASS_ERROR_LIB_BAD_PARAMETERS;
  }
  num_rings_ = count;
  if (empty) {
    current_ = nullptr;
    return CASS_OK;
  }
  after_open.set_validate_only(false);
  text_.reset(after_open);
  current_ = &text_;
  return CASS_OK;
}

// Rings are read strictly in turn: this call opens a ring, then next_point() must take all of its
// points before the next ring can be opened. A call made inside a ring fails and does not move the
// reader, so points cannot be skipped.
CassError PolygonIterator::next_num_points(uint32_t* num_points) {
  if (current_ == nullptr) return CASS_ERROR_LIB_INVALID_STATE;
  return current_->next_num_points(num_points);
}

CassError PolygonIterator::next_point(double* x, double* y) {
  if (current_ == nullptr) return CASS_ERROR_LIB_INVALID_STATE;
  return current_->next_point(x, y);
}

// Every field is set again, so a reader abandoned in the middle of a ring can be reused. No ring
// is open yet, hence a ring end equal to the start.
void PolygonIterator::BinaryIterator::reset(const WkbView& view) {
  state_ = STATE_RING_START;
  position_ = view.position;
  end_ = view.end;
  ring_end_ = view.position;
  rings_left_ = view.count;
  byte_order_ = view.byte_order;
}

// A ring without points is over as soon as its count is read, so the next ring is reachable.
void PolygonIterator::BinaryIterator::end_ring() {
  // Running out of bytes finishes the polygon even when the declared number of rings has not been
  // reached.
  state_ = position_ >= end_ || rings_left_ == 0 ? STATE_DONE : STATE_RING_START;
}

CassError PolygonIterator::BinaryIterator::next_num_points(uint32_t* num_points) {
  // The last test makes sure that the ring's 4-byte point count can be read.
  if (state_ != STATE_RING_START || rings_left_ == 0 || end_ - position_ < 4) {
    return CASS_ERROR_LIB_INVALID_STATE;
  }
  uint32_t count = decode_uint32(position_, byte_order_);
  position_ += 4;
  --rings_left_;
  size_t left = static_cast<size_t>(end_ - position_);
  // The product is taken in 64 bits because a large count times the pair size would overflow 32
  // bits. Clipping it to the bytes left keeps the pointer inside the buffer: a count of 5 needs 80
  // bytes, but with 40 left the ring end becomes `end_`, two points can be read and the third call
  // fails. The caller is still told 5.
  ring_end_ = position_ + std::min<uint64_t>(static_cast<uint64_t>(count) * WKB_PAIR_SIZE, left);
  *num_points = count;
  state_ = STATE_IN_RING;
  // This has to come after the state is set, since end_ring() replaces it with the start of the
  // next ring or the finished state.
  if (count == 0) end_ring();
  return CASS_OK;
}

CassError PolygonIterator::BinaryIterator::next_point(double* x, double* y) {
  if (state_ != STATE_IN_RING || end_ - position_ < static_cast<ptrdiff_t>(WKB_PAIR_SIZE)) {
    return CASS_ERROR_LIB_INVALID_STATE;
  }
  *x = decode_double(position_, byte_order_);
  *y = decode_double(position_ + 8, byte_order_);
  position_ += WKB_PAIR_SIZE;
  // The end of the data is tested first, as it also covers a ring whose end was clipped to it.
  if (position_ >= end_) {
    state_ = STATE_DONE;
  } else if (position_ >= ring_end_) {
    end_ring();
  }
  return CASS_OK;
}

// After a ring's ")": a further ")" ends the polygon, a "," leads to the next ring.
void PolygonIterator::TextIterator::end_ring() {
  // In "((0 0, 1 1), (2 2))" the "," after the first ring is taken here, which leaves the scanner
  // just before the second ring's "(".
  state_ = lexer_.next_token() == WktLexer::TK_CLOSE_PAREN ? STATE_DONE : STATE_RING_START;
}

CassError PolygonIterator::TextIterator::next_num_points(uint32_t* num_points) {
  *num_points = 0;
  // The state is checked before any token is taken, so a call out of turn moves nothing.
  if (state_ != STATE_RING_START) return CASS_ERROR_LIB_INVALID_STATE;
  if (lexer_.next_token() != WktLexer::TK_OPEN_PAREN) return CASS_ERROR_LIB_INVALID_STATE;
  // Counting runs ahead on a copy, so `lexer_` stays at the ring's first pair for next_point() to
  // read.
  WktLexer counter = lexer_;
  counter.set_validate_only(true);
  uint32_t count;
  if (!read_pairs(&counter, &count)) return CASS_ERROR_LIB_INVALID_STATE;
  *num_points = count;
  state_ = STATE_IN_RING;
  if (count == 0) {
    lexer_.next_token(); // the ring's ")"
    end_ring();
  }
  return CASS_OK;
}

CassError PolygonIterator::TextIterator::next_point(double* x, double* y) {
  // The state is tested first, so a call outside a ring takes no token.
  if (state_ != STATE_IN_RING || !read_pair(&lexer_, x, y)) return CASS_ERROR_LIB_INVALID_STATE;
  // A "," here means another pair follows and the ring stays open.
  if (lexer_.next_token() == WktLexer::TK_CLOSE_PAREN) end_ring();
  return CASS_OK;
}

} // namespace qor

// ---- the C interface ----

namespace {

// The C handles are these C++ objects under an opaque type, so conversion is a plain cast and a
// null handle stays null.
qor::LineStringIterator* to_impl(QorLineStringIterator* h) {
  return reinterpret_cast<qor::LineStringIterator*>(h);
}
const qor::LineStringIterator* to_impl(const QorLineStringIterator* h) {
  return reinterpret_cast<const qor::LineStringIterator*>(h);
}
qor::PolygonIterator* to_impl(QorPolygonIterator* h) {
  return reinterpret_cast<qor::PolygonIterator*>(h);
}
const qor::PolygonIterator* to_impl(const QorPolygonIterator* h) {
  return reinterpret_cast<const qor::PolygonIterator*>(h);
}

// Outputs are written only on success, and may be null.
template <typename Read> CassError read_point(Read read, cass_double_t* x, cass_double_t* y) {
  // Reading into locals lets a caller leave out either coordinate; the iterator still moves on, so
  // passing null for both skips a point.
  double px, py;
  CassError rc = read(&px, &py);
  if (rc != CASS_OK) return rc;
  if (x != nullptr) *x = px;
  if (y != nullptr) *y = py;
  return CASS_OK;
}

} // namespace

extern "C" {

// Returns null when memory runs out. The new iterator holds no geometry: until a reset succeeds it
// has 0 points and next_point fails.
CASS_EXPORT QorLineStringIterator* qor_line_string_iterator_new(void) {
  QOR_C_BEGIN
  return reinterpret_cast<QorLineStringIterator*>(new (std::nothrow) qor::LineStringIterator());
  QOR_C_END(nullptr)
}

// A null iterator is accepted, because deleting a null pointer does nothing.
CASS_EXPORT void qor_line_string_iterator_free(QorLineStringIterator* iterator) {
  QOR_C_BEGIN
  delete to_impl(iterator);
  QOR_C_END()
}

CASS_EXPORT CassError qor_line_string_iterator_reset(QorLineStringIterator* iterator,
                                                     const CassValue* value) {
  QOR_C_BEGIN
  if (iterator == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  return to_impl(iterator)->reset_binary(value);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError qor_line_string_iterator_reset_with_wkt(QorLineStringIterator* iterator,
                                                              const char* wkt) {
  QOR_C_BEGIN
  if (wkt == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  // The null test on `wkt` has to come before strlen; the iterator itself is checked by the
  // function called here.
  return qor_line_string_iterator_reset_with_wkt_n(iterator, wkt, strlen(wkt));
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// A null text of length 0 passes the argument check, then fails validation for want of a keyword,
// so it also ends in CASS_ERROR_LIB_BAD_PARAMETERS.
CASS_EXPORT CassError qor_line_string_iterator_reset_with_wkt_n(QorLineStringIterator* iterator,
                                                                const char* wkt,
                                                                size_t wkt_length) {
  QOR_C_BEGIN
  if (iterator == nullptr || (wkt == nullptr && wkt_length > 0)) {
    return CASS_ERROR_LIB_BAD_PARAMETERS;
  }
  return to_impl(iterator)->reset_text(wkt, wkt_length);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// A result of 0 does not tell a null iterator from an empty line string or one that was never
// reset.
CASS_EXPORT cass_uint32_t
qor_line_string_iterator_num_points(const QorLineStringIterator* iterator) {
  QOR_C_BEGIN
  return iterator != nullptr ? to_impl(iterator)->num_points() : 0;
  QOR_C_END(0)
}

CASS_EXPORT CassError qor_line_string_iterator_next_point(QorLineStringIterator* iterator,
                                                          cass_double_t* x, cass_double_t* y) {
  QOR_C_BEGIN
  if (iterator == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  return read_point([&](double* px, double* py) { return to_impl(iterator)->next_point(px, py); },
                    x, y);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT QorPolygonIterator* qor_polygon_iterator_new(void) {
  QOR_C_BEGIN
  return reinterpret_cast<QorPolygonIterator*>(new (std::nothrow) qor::PolygonIterator());
  QOR_C_END(nullptr)
}

CASS_EXPORT void qor_polygon_iterator_free(QorPolygonIterator* iterator) {
  QOR_C_BEGIN
  delete to_impl(iterator);
  QOR_C_END()
}

CASS_EXPORT CassError qor_polygon_iterator_reset(QorPolygonIterator* iterator,
                                                 const CassValue* value) {
  QOR_C_BEGIN
  if (iterator == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  return to_impl(iterator)->reset_binary(value);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError qor_polygon_iterator_reset_with_wkt(QorPolygonIterator* iterator,
                                                          const char* wkt) {
  QOR_C_BEGIN
  if (wkt == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  return qor_polygon_iterator_reset_with_wkt_n(iterator, wkt, strlen(wkt));
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError qor_polygon_iterator_reset_with_wkt_n(QorPolygonIterator* iterator,
                                                            const char* wkt, size_t wkt_length) {
  QOR_C_BEGIN
  if (iterator == nullptr || (wkt == nullptr && wkt_length > 0)) {
    return CASS_ERROR_LIB_BAD_PARAMETERS;
  }
  return to_impl(iterator)->reset_text(wkt, wkt_length);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// This is the number of rings declared by the geometry; it does not go down as rings are read.
CASS_EXPORT cass_uint32_t qor_polygon_iterator_num_rings(const QorPolygonIterator* iterator) {
  QOR_C_BEGIN
  return iterator != nullptr ? to_impl(iterator)->num_rings() : 0;
  QOR_C_END(0)
}

CASS_EXPORT CassError qor_polygon_iterator_next_num_points(QorPolygonIterator* iterator,
                                                           cass_uint32_t* num_points) {
  QOR_C_BEGIN
  if (iterator == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  // Unlike the point functions, this one writes its output on failure too, and the caller then
  // sees 0. The return code is what separates that from a ring without points.
  uint32_t count = 0;
  CassError rc = to_impl(iterator)->next_num_points(&count);
  if (num_points != nullptr) *num_points = count;
  return rc;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError qor_polygon_iterator_next_point(QorPolygonIterator* iterator,
                                                      cass_double_t* x, cass_double_t* y) {
  QOR_C_BEGIN
  if (iterator == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  return read_point([&](double* px, double* py) { return to_impl(iterator)->next_point(px, py); },
                    x, y);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError qor_point_from_wkt(const char* wkt, cass_double_t* x, cass_double_t* y) {
  QOR_C_BEGIN
  if (wkt == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  return qor_point_from_wkt_n(wkt, strlen(wkt), x, y);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError qor_point_from_wkt_n(const char* wkt, size_t wkt_length, cass_double_t* x,
                                           cass_double_t* y) {
  QOR_C_BEGIN
  if (wkt == nullptr && wkt_length > 0) return CASS_ERROR_LIB_BAD_PARAMETERS;
  // No iterator is involved: the text is parsed afresh on each call and nothing refers to it
  // afterwards.
  return read_point(
      [&](double* px, double* py) { return qor::parse_point_wkt(wkt, wkt_length, px, py); }, x, y);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

} // extern "C"
