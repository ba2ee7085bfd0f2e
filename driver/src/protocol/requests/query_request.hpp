// A simple statement: a CQL text sent as QUERY, with values bound by position or by name. Names
// get positions in the order they are first bound (the first distinct name is value 0, the next
// value 1, ...); a name equal to an earlier one ignoring case reaches the same value, and a name
// in double quotes matches exactly. No value is type-checked: the statement knows no types.
#ifndef QOR_QUERY_REQUEST_HPP
#define QOR_QUERY_REQUEST_HPP

#include "core/hash_table.hpp"
#include "protocol/requests/statement.hpp"

#include <string>

namespace cass {

class QueryRequest : public Statement {
public:
  QueryRequest(const std::string& query, size_t value_count)
      : Statement(CQL_OPCODE_QUERY, KIND_SIMPLE, value_count), query_(query),
        value_names_(value_count) {}

  const std::string& query() const { return query_; }
  // The names bound so far, in the order they were first bound (name i is value i).
  size_t value_name_count() const { return value_names_.size(); }

  // Switches the statement to named values (even when the lookup then fails). An unseen name
  // takes the next free position; with every position named, or with a name too long for a
  // [string], there is none.
  size_t get_indices(StringRef name, IndexVec* indices) override;
  const DataType::ConstPtr& get_type(size_t index) const override;

  // Names whose position falls outside the new count are dropped; the others and the named
  // mode stay.
  void reset_parameters(size_t count) override;

  // Protocol 1: the text and the consistency (values are not sent). From protocol 2: text,
  // consistency, flags, the values (named ones from protocol 3 only: below it ERROR "Protocol
  // version %d does not support named values" and EncodeResult::unsupported_protocol()), then the
  // trailer.
  EncodeResult encode(int protocol_version, const EncodeContext& context,
                      BufferVec* bufs) const override;
  // Kind 0, the text, the positional values.
  EncodeResult encode_batch(int protocol_version, const EncodeContext& context,
                            BufferVec* bufs) const override;

private:
  struct ValueName : public HashTableEntry<ValueName> {
    std::string name;
    Buffer string_form; // the name as a [string]
  };

  EncodeResult encode_named_values(int protocol_version, const EncodeContext& context,
                                   BufferVec* bufs) const;

  std::string query_;
  CaseInsensitiveHashTable<ValueName> value_names_;
};

} // namespace cass

#endif
