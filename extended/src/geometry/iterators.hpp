// Readers of line strings and polygons, point by point, from a binary value or from text, and the
// point text parser. A text reset validates the whole geometry first, so the readers only follow
// their state. An iterator is used by one thread at a time.
#ifndef QOR_EXTENDED_GEOMETRY_ITERATORS_HPP
#define QOR_EXTENDED_GEOMETRY_ITERATORS_HPP

#include "geometry/geometry.hpp"
#include "geometry/wkt_lexer.hpp"

namespace qor {

// The point text "POINT (x y)"; x and y are written only on success.
CassError parse_point_wkt(const char* text, size_t length, double* x, double* y);

class LineStringIterator {
public:
  CassError reset_binary(const CassValue* value);
  CassError reset_text(const char* text, size_t length);
  uint32_t num_points() const { return num_points_; }
  CassError next_point(double* x, double* y);

private:
  // The sub-iterators live inside the iterator and are never deleted through the base.
  class Iterator {
  public:
    virtual CassError next_point(double* x, double* y) = 0;

  protected:
    ~Iterator() = default;
  };

  class BinaryIterator final : public Iterator {
  public:
    void reset(const WkbView& view) {
      position_ = view.position;
      end_ = view.end;
      byte_order_ = view.byte_order;
    }
    CassError next_point(double* x, double* y) override;

  private:
    const uint8_t* position_ = nullptr;
    const uint8_t* end_ = nullptr;
    uint8_t byte_order_ = WKB_LITTLE_ENDIAN;
  };

  class TextIterator final : public Iterator {
  public:
    void reset(const WktLexer& lexer) { lexer_ = lexer; }
    CassError next_point(double* x, double* y) override;

  private:
    WktLexer lexer_;
  };

  uint32_t num_points_ = 0;
  Iterator* current_ = nullptr;
  BinaryIterator binary_;
  TextIterator text_;
};

class PolygonIterator {
public:
  CassError reset_binary(const CassValue* value);
  CassError reset_text(const char* text, size_t length);
  uint32_t num_rings() const { return num_rings_; }
  CassError next_num_points(uint32_t* num_points);
  CassError next_point(double* x, double* y);

private:
  enum State { STATE_RING_START = 0, STATE_IN_RING = 1, STATE_DONE = 2 };

  class Iterator {
  public:
    virtual CassError next_num_points(uint32_t* num_points) = 0;
    virtual CassError next_point(double* x, double* y) = 0;

  protected:
    ~Iterator() = default;
  };

  class BinaryIterator final : public Iterator {
  public:
    void reset(const WkbView& view);
    CassError next_num_points(uint32_t* num_points) override;
    CassError next_point(double* x, double* y) override;

  private:
    void end_ring();

    State state_ = STATE_RING_START;
    const uint8_t* position_ = nullptr;
    const uint8_t* end_ = nullptr;
    const uint8_t* ring_end_ = nullptr;
    uint32_t rings_left_ = 0;
    uint8_t byte_order_ = WKB_LITTLE_ENDIAN;
  };

  class TextIterator final : public Iterator {
  public:
    void reset(const WktLexer& lexer) {
      lexer_ = lexer;
      state_ = STATE_RING_START;
    }
    CassError next_num_points(uint32_t* num_points) override;
    CassError next_point(double* x, double* y) override;

  private:
    void end_ring();

    State state_ = STATE_RING_START;
    WktLexer lexer_;
  };

  uint32_t num_rings_ = 0;
  Iterator* current_ = nullptr;
  BinaryIterator binary_;
  TextIterator text_;
};

} // namespace qor

#endif
