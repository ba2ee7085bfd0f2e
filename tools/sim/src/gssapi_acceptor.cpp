/*
 * Runs the server side of a GSSAPI login, one client token per step() call. Context tokens are
 * accepted until the security context stands, then a wrapped security layer offer goes out, and
 * the client's wrapped answer is decoded into login_. The member state_ picks the handler and
 * moves from kAccepting to kAnswered to kDone, with kOffering in between when a last context token
 * had to be sent first. The credential and context in handles_ persist across calls, since each
 * round continues the same exchange. A challenge puts its bytes in *out, and a failure puts its
 * text in *error.
 */
#include "gssapi_acceptor.hpp"

#include <gssapi/gssapi.h>
#include <gssapi/gssapi_ext.h>

namespace qorsim {

namespace {

// One status code can carry several messages. Each call returns one and updates context, which is
// zero after the last; two messages come out as "first; second". If a lookup fails, the text
// gathered so far is returned, possibly empty.
std::string status_text(OM_uint32 status, int type) {
  std::string text;
  OM_uint32 context = 0;
  do {
    OM_uint32 minor = 0;
    gss_buffer_desc message = GSS_C_EMPTY_BUFFER;
    if (GSS_ERROR(gss_display_status(&minor, status, type, GSS_C_NO_OID, &context, &message)))
      break;
    if (!text.empty()) text += "; ";
    text.append(static_cast<const char*>(message.value), message.length);
    gss_release_buffer(&minor, &message);
  } while (context != 0);
  return text;
}

std::string failure(const char* what, OM_uint32 major, OM_uint32 minor) {
  return std::string(what) + ": " + status_text(major, GSS_C_GSS_CODE) + " (" +
         status_text(minor, GSS_C_MECH_CODE) + ")";
}

// Copies the data, so the GSSAPI buffer can be released right afterwards. A zero length is handled
// apart because the value pointer may then be null.
Bytes to_bytes(const gss_buffer_desc& b) {
  return b.length > 0 ? Bytes(static_cast<const char*>(b.value), b.length) : Bytes();
}

} // namespace

// Owns the GSSAPI handles and frees them in its destructor, so the return paths of the exchange
// need no cleanup of their own for them.
struct GssapiAcceptor::Handles {
  gss_cred_id_t credential = GSS_C_NO_CREDENTIAL;
  gss_ctx_id_t context = GSS_C_NO_CONTEXT;
  ~Handles() {
    OM_uint32 minor = 0;
    if (context != GSS_C_NO_CONTEXT) gss_delete_sec_context(&minor, &context, GSS_C_NO_BUFFER);
    if (credential != GSS_C_NO_CREDENTIAL) gss_release_cred(&minor, &credential);
  }
};

GssapiAcceptor::GssapiAcceptor(const GssapiConfig& config)
    : config_(config), handles_(new Handles) {}

GssapiAcceptor::~GssapiAcceptor() = default;

GssapiAcceptor::Outcome GssapiAcceptor::step(const Bytes& token, Bytes* out, std::string* error) {
  switch (state_) {
  case kAccepting: return accept(token, out, error);
  case kOffering: return offer(out, error); // the client's empty answer to the last context token
  case kAnswered: return read_answer(token, out, error);
  case kDone: break;
  }
  *error = "Unexpected AUTH_RESPONSE after the GSSAPI exchange";
  return kFailure;
}

GssapiAcceptor::Outcome GssapiAcceptor::accept(const Bytes& token, Bytes* out, std::string* error) {
  OM_uint32 minor = 0;
  // Accepting may take several rounds; the credential is acquired in the first and reused in the
  // later ones.
  if (handles_->credential == GSS_C_NO_CREDENTIAL) {
    // The node's keys come from its own key table, whatever the process's default is.
    gss_key_value_element_desc element = {"keytab", config_.keytab.c_str()};
    gss_key_value_set_desc store = {1, &element};
    OM_uint32 major =
        gss_acquire_cred_from(&minor, GSS_C_NO_NAME, GSS_C_INDEFINITE, GSS_C_NO_OID_SET,
                              GSS_C_ACCEPT, &store, &handles_->credential, nullptr, nullptr);
    if (GSS_ERROR(major)) {
      *error = failure("Unable to read the node's key table", major, minor);
      return kFailure;
    }
  }
  gss_buffer_desc input = {token.size(), const_cast<char*>(token.data())};
  gss_buffer_desc output = GSS_C_EMPTY_BUFFER;
  gss_name_t client = GSS_C_NO_NAME;
  // The context handle is both input and output: it starts as GSS_C_NO_CONTEXT, and later rounds
  // pass back what the earlier one stored.
  OM_uint32 major = gss_accept_sec_context(&minor, &handles_->context, handles_->credential, &input,
                                           GSS_C_NO_CHANNEL_BINDINGS, &client, nullptr, &output,
                                           nullptr, nullptr, nullptr);
  Bytes reply = to_bytes(output);
  gss_release_buffer(&minor, &output);
  if (GSS_ERROR(major)) {
    if (client != GSS_C_NO_NAME) gss_release_name(&minor, &client);
    *error = failure("GSSAPI authentication failed", major, minor);
    return kFailure;
  }
  // state_ stays kAccepting, so the client's next token comes back to this method.
  if (major == GSS_S_CONTINUE_NEEDED) {
    *out = reply;
    return kChallenge;
  }
  gss_buffer_desc name = GSS_C_EMPTY_BUFFER;
  OM_uint32 name_minor = 0;
  if (!GSS_ERROR(gss_display_name(&name_minor, client, &name, nullptr))) {
    login_.client.assign(static_cast<const char*>(name.value), name.length);
    gss_release_buffer(&name_minor, &name);
  }
  gss_release_name(&name_minor, &client);
  if (!reply.empty()) {
    // The last context token (mutual authentication); the client answers it with an empty token.
    state_ = kOffering;
    *out = reply;
    return kChallenge;
  }
  // With no context token left to send, the offer can go out in this same round instead of waiting
  // for an empty answer.
  return offer(out, error);
}

// The message is one byte of layers followed by the size as three big-endian bytes: 65536 becomes
// 01 00 00. Bits of the size above the lowest 24 are dropped.
GssapiAcceptor::Outcome GssapiAcceptor::offer(Bytes* out, std::string* error) {
  Bytes message;
  message += static_cast<char>(config_.offer_layers);
  message += static_cast<char>((config_.offer_size >> 16) & 0xff);
  message += static_cast<char>((config_.offer_size >> 8) & 0xff);
  message += static_cast<char>(config_.offer_size & 0xff);
  // Pads with zero bytes or cuts to the configured length. A length of 4 leaves the message as
  // built, while 2 keeps only the layers and the top size byte.
  message.resize(config_.offer_length, '\0');
  OM_uint32 minor = 0;
  gss_buffer_desc input = {message.size(), &message[0]};
  gss_buffer_desc output = GSS_C_EMPTY_BUFFER;
  // The 0 asks for integrity protection without encryption.
  OM_uint32 major =
      gss_wrap(&minor, handles_->context, 0, GSS_C_QOP_DEFAULT, &input, nullptr, &output);
  if (GSS_ERROR(major)) {
    *error = failure("Unable to wrap the security layer offer", major, minor);
    return kFailure;
  }
  *out = to_bytes(output);
  gss_release_buffer(&minor, &output);
  state_ = kAnswered;
  return kChallenge;
}

GssapiAcceptor::Outcome GssapiAcceptor::read_answer(const Bytes& token, Bytes* out,
                                                    std::string* error) {
  OM_uint32 minor = 0;
  gss_buffer_desc input = {token.size(), const_cast<char*>(token.data())};
  gss_buffer_desc output = GSS_C_EMPTY_BUFFER;
  OM_uint32 major = gss_unwrap(&minor, handles_->context, &input, &output, nullptr, nullptr);
  if (GSS_ERROR(major)) {
    *error = failure("Unable to unwrap the security layer answer", major, minor);
    return kFailure;
  }
  Bytes answer = to_bytes(output);
  gss_release_buffer(&minor, &output);
  // The indexing below needs bytes 0 to 3. An answer of exactly 4 bytes is accepted and gives an
  // empty authzid.
  if (answer.size() < 4) {
    *error = "The security layer answer is shorter than 4 bytes";
    return kFailure;
  }
  login_.layer = static_cast<uint8_t>(answer[0]);
  // Going through uint8_t prevents sign extension where char is signed. Bytes 00 ff ff give 65535;
  // without the casts, ff would widen to a negative number and set the upper bits.
  login_.size = (static_cast<uint32_t>(static_cast<uint8_t>(answer[1])) << 16) |
                (static_cast<uint32_t>(static_cast<uint8_t>(answer[2])) << 8) |
                static_cast<uint8_t>(answer[3]);
  login_.authzid = answer.substr(4);
  // Set before the optional extra challenge, so a client that answers that challenge gets the
  // "Unexpected AUTH_RESPONSE" failure from step().
  state_ = kDone;
  if (config_.challenge_after_answer) {
    *out = Bytes("EXTRA-CHALLENGE");
    return kChallenge;
  }
  return kSuccess;
}

} // namespace qorsim
