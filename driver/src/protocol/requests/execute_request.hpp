// A bound statement: a prepared statement's id sent as EXECUTE, with one value per bind marker,
// each checked against the parameter's type. Values bound by name are resolved to positions
// through the parameter metadata, so EXECUTE never sends names. The keyspace and the routing-key
// positions come from the prepared statement.
#ifndef QOR_EXECUTE_REQUEST_HPP
#define QOR_EXECUTE_REQUEST_HPP

#include "protocol/requests/statement.hpp"
#include "protocol/responses/prepared.hpp"
#include "protocol/responses/result_metadata.hpp"

namespace cass {

class ExecuteRequest : public Statement {
public:
  explicit ExecuteRequest(const Prepared* prepared);

  const Prepared::ConstPtr& prepared() const { return prepared_; }

  // The parameters of that name: a name in double quotes matches exactly, any other ignoring
  // case; every match.
  size_t get_indices(StringRef name, IndexVec* indices) override;
  const DataType::ConstPtr& get_type(size_t index) const override;

  // Protocol 1: id, values, consistency. From protocol 2: id, consistency, flags, the values,
  // then the trailer (a page size of 0 is sent).
  EncodeResult encode(int protocol_version, const EncodeContext& context,
                      BufferVec* bufs) const override;
  // Kind 1, the id, the values.
  EncodeResult encode_batch(int protocol_version, const EncodeContext& context,
                            BufferVec* bufs) const override;

private:
  // [short bytes] id, then the rest of the first buffer (extra bytes) left to the caller.
  Buffer encode_id(size_t extra, size_t* pos) const;

  Prepared::ConstPtr prepared_;
  ResultMetadata::ConstPtr parameters_;
};

} // namespace cass

#endif
