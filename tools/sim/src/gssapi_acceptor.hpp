// The node side of the extended server's SASL GSSAPI exchange, over the MIT Kerberos GSSAPI
// library: accepts the client's context tokens with the node's key table, then offers a
// security layer and reads the client's wrapped choice. One acceptor per connection, used on
// the simulator's loop thread only.
#ifndef QORSIM_GSSAPI_ACCEPTOR_HPP
#define QORSIM_GSSAPI_ACCEPTOR_HPP

#include "bytes.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace qorsim {

// What a node offers and how it misbehaves (node configuration, AuthConfig::gssapi).
struct GssapiConfig {
  std::string keytab;                  // the node's acceptor keys; empty: GSSAPI is not offered
  std::string start = "GSSAPI-START";  // the first challenge (another text is a fault)
  uint8_t offer_layers = 1;            // mask of offered layers: 1 none, 2 integrity, 4 privacy
  uint32_t offer_size = 0xFFFFFF;      // the largest message the node takes (24 bits)
  size_t offer_length = 4;             // bytes of the unwrapped offer; anything but 4 is a fault
  bool challenge_after_answer = false; // one more AUTH_CHALLENGE where AUTH_SUCCESS belongs
};

// One completed GSSAPI login as the node saw it.
struct GssapiLogin {
  std::string client;  // the authenticated client principal
  uint8_t layer = 0;   // the client's chosen layer byte
  uint32_t size = 0;   // the client's largest message size
  std::string authzid; // the authorisation identity after the four bytes
};

class GssapiAcceptor {
public:
  explicit GssapiAcceptor(const GssapiConfig& config);
  ~GssapiAcceptor();
  GssapiAcceptor(const GssapiAcceptor&) = delete;
  GssapiAcceptor& operator=(const GssapiAcceptor&) = delete;

  enum Outcome { kChallenge, kSuccess, kFailure };
  // Takes the client's next AUTH_RESPONSE token; `out` is the challenge to send (kChallenge).
  // kFailure leaves the reason in `error`. A finished login is in `login` after kSuccess.
  Outcome step(const Bytes& token, Bytes* out, std::string* error);
  const GssapiLogin& login() const { return login_; }

private:
  enum State { kAccepting, kOffering, kAnswered, kDone };
  Outcome accept(const Bytes& token, Bytes* out, std::string* error);
  Outcome offer(Bytes* out, std::string* error);
  Outcome read_answer(const Bytes& token, Bytes* out, std::string* error);

  struct Handles;
  GssapiConfig config_;
  std::unique_ptr<Handles> handles_;
  State state_ = kAccepting;
  GssapiLogin login_;
};

} // namespace qorsim

#endif
