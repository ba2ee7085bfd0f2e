// Statements: requests that carry bound values. A simple statement (QueryRequest) sends a CQL
// text as QUERY; a bound statement (ExecuteRequest) sends a prepared statement's id as EXECUTE.
// Both keep their per-request settings in the Request base, their values in the AbstractData
// base, and the paging, keyspace and routing-key settings here.
//
// Threads: a statement is built and changed on an application thread, and must not be changed
// while an execution of it is in flight: the thread that routes it reads its routing key and
// settings, and an IO worker encodes it later. Its reference count is atomic.
#ifndef QOR_STATEMENT_HPP
#define QOR_STATEMENT_HPP

#include "cass.h"
#include "core/block_pool.hpp"
#include "core/buffer.hpp"
#include "protocol/request.hpp"
#include "protocol/routing_key.hpp"
#include "values/abstract_data.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace cass {

// A request that the load-balancing policies can route: a keyspace and, when the values allow,
// a routing key.
class RoutableRequest : public Request {
public:
  explicit RoutableRequest(uint8_t opcode) : Request(opcode) {}

  // Empty: the session's keyspace applies.
  const std::string& keyspace() const { return keyspace_; }
  void set_keyspace(const std::string& keyspace) { keyspace_ = keyspace; }

  // Writes the routing key (the protocol-3 form of the key's components) and answers true;
  // false when the request has none. Collections encoded on the way are added to cache (may be
  // null), so the values list does not encode them again.
  virtual bool get_routing_key(RoutingKey* routing_key, EncodingCache* cache) const = 0;

private:
  std::string keyspace_;
};

class Statement : public RoutableRequest, public AbstractData {
public:
  using Ptr = SharedRefPtr<Statement>;
  using KeyIndexVec = std::vector<size_t, PoolAllocator<size_t>>;

  enum Kind { KIND_SIMPLE = 0, KIND_BOUND = 1 };

  // The query flags a statement keeps; the body encoders add the others.
  enum {
    FLAG_VALUES = 0x01,
    FLAG_SKIP_METADATA = 0x02,
    FLAG_PAGE_SIZE = 0x04,
    FLAG_PAGING_STATE = 0x08,
    FLAG_SERIAL_CONSISTENCY = 0x10,
    FLAG_DEFAULT_TIMESTAMP = 0x20,
    FLAG_VALUES_HAVE_NAMES = 0x40
  };

  Statement(uint8_t opcode, Kind kind, size_t value_count)
      : RoutableRequest(opcode), AbstractData(value_count), flags_(0), page_size_(-1), kind_(kind) {
  }

  Kind kind() const { return kind_; }
  uint8_t flags() const { return flags_; }
  bool has_names() const { return (flags_ & FLAG_VALUES_HAVE_NAMES) != 0; }

  // -1: no paging.
  int32_t page_size() const { return page_size_; }
  void set_page_size(int32_t page_size) { page_size_ = page_size; }
  // Empty: the first page.
  const std::string& paging_state() const { return paging_state_; }
  void set_paging_state(const std::string& paging_state) { paging_state_ = paging_state; }

  // Element indices that make up the routing key, in key order (repeats allowed).
  const KeyIndexVec& key_indices() const { return key_indices_; }
  void add_key_index(size_t index) { key_indices_.push_back(index); }
  void reserve_key_indices(size_t count) { key_indices_.reserve(count); }

  // Every value unset again, count of them; key indices stay.
  virtual void reset_parameters(size_t count) { reset(count); }

  // One key index: that value's content. Several: per value its content as a [short] length,
  // the bytes and a zero byte. No key (false) when a key value is unset or null, lies beyond
  // the value count, or (with several) is too long for its [short] length.
  bool get_routing_key(RoutingKey* routing_key, EncodingCache* cache) const override;

  // This statement as an entry of a BATCH body; the entry size or the error.
  virtual EncodeResult encode_batch(int protocol_version, const EncodeContext& context,
                                    BufferVec* bufs) const = 0;

  // Appends one buffer per value, in element order, and returns their total size. Below
  // protocol 4 an unset value is the error CASS_ERROR_LIB_PARAMETER_UNSET; from protocol 4 it
  // is sent as unset ([bytes] length -2). A collection that cannot be written in the protocol
  // version is the error CASS_ERROR_LIB_UNABLE_TO_ENCODE_MESSAGE.
  EncodeResult encode_values(int protocol_version, const EncodeContext& context,
                             BufferVec* bufs) const;

protected:
  void add_flags(uint8_t flags) { flags_ |= flags; }

  // Appends the [bytes] of the value at index for the protocol version to bufs and stores its
  // size; the error as encode_values when it is unset below protocol 4 or cannot be encoded.
  EncodeResult encode_value(int protocol_version, size_t index, const EncodeContext& context,
                            BufferVec* bufs, size_t* size) const;

  // The flags byte of QUERY and EXECUTE from protocol 2: the statement's own flags plus the
  // ones its values and settings call for. page_size_zero_sent: EXECUTE sends a page size of 0,
  // QUERY does not.
  uint8_t query_flags(int protocol_version, const EncodeContext& context,
                      bool page_size_zero_sent) const;
  // The trailing buffer of QUERY and EXECUTE that flags announce (page size, paging state,
  // serial consistency, timestamp), appended only when it is not empty; its size, or the error.
  EncodeResult encode_trailer(int protocol_version, const EncodeContext& context, uint8_t flags,
                              BufferVec* bufs) const;

private:
  uint8_t flags_;
  int32_t page_size_;
  std::string paging_state_;
  Kind kind_;
  KeyIndexVec key_indices_;
};

inline Statement* to_statement(CassStatement* statement) {
  return reinterpret_cast<Statement*>(statement);
}
inline CassStatement* to_cass_statement(Statement* statement) {
  return reinterpret_cast<CassStatement*>(statement);
}

} // namespace cass

#endif
