// PREPARE: a query text to prepare on a node; the answer is a PREPARED result.
#ifndef QOR_PREPARE_REQUEST_HPP
#define QOR_PREPARE_REQUEST_HPP

#include "protocol/request.hpp"

#include <string>

namespace cass {

class PrepareRequest : public Request {
public:
  explicit PrepareRequest(const std::string& query) : Request(CQL_OPCODE_PREPARE), query_(query) {}

  const std::string& query() const { return query_; }

  // One buffer: the text as [long string]. Any protocol version.
  EncodeResult encode(int protocol_version, const EncodeContext& context,
                      BufferVec* bufs) const override;

private:
  std::string query_;
};

} // namespace cass

#endif
