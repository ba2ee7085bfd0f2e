// The start-up exchange of a connection: OPTIONS, STARTUP, authentication (CREDENTIALS on
// protocol version 1, AUTH_RESPONSE rounds after), REGISTER for the owner's events and the USE
// query of the keyspace, each answer moving the exchange on until the connection is ready. A TLS
// connection first completes and verifies its handshake.
#include "transport/connection.hpp"

#include "core/utils.hpp"
#include "protocol/requests/auth_requests.hpp"
#include "protocol/requests/options_request.hpp"
#include "protocol/requests/query_request.hpp"
#include "protocol/requests/register_request.hpp"
#include "protocol/requests/startup_request.hpp"
#include "protocol/responses/auth_responses.hpp"
#include "protocol/responses/error_response.hpp"
#include "protocol/responses/result_response.hpp"
#include "transport/auth.hpp"

#include <cstdio>
#include <cstring>
#include <memory>

namespace cass {

namespace {

// "Error: '" + message + "' (0x" + code in eight upper-case hexadecimal digits + ")".
std::string callback_error_text(CassError code, const std::string& message) {
  // Eight digits and the terminator take 9 of the 16 bytes. Code 10 with the message "m" gives
  // "Error: 'm' (0x0000000A)".
  char hex[16];
  snprintf(hex, sizeof(hex), "%08X", static_cast<unsigned>(code));
  return "Error: '" + message + "' (0x" + hex + ")";
}

// The length is tested first so that memcmp cannot read past the end of a short text: "Key"
// against "Keyspace" stops at 3 >= 8.
bool starts_with(StringRef text, const char* prefix) {
  size_t n = strlen(prefix);
  return text.size() >= n && memcmp(text.data(), prefix, n) == 0;
}

bool contains(StringRef text, const char* needle) {
  return text.to_string().find(needle) != std::string::npos;
}

// Server error codes as the protocol sends them (without the driver's source bits).
enum {
  SERVER_PROTOCOL_ERROR = 0x000A,
  SERVER_BAD_CREDENTIALS = 0x0100,
  SERVER_INVALID_QUERY = 0x2200
};

// Turns a server error into the reason the owner sees. Two of the codes cover more than one
// failure, so the message text has to settle them; a node that words the message differently ends
// up as CONNECTION_ERROR_GENERIC.
Connection::ConnectionError classify_error(const ErrorResponse* error) {
  switch (error->code()) {
  case SERVER_PROTOCOL_ERROR:
    if (contains(error->message(), "Invalid or unsupported protocol version")) {
      return Connection::CONNECTION_ERROR_INVALID_PROTOCOL;
    }
    break;
  case SERVER_BAD_CREDENTIALS: return Connection::CONNECTION_ERROR_AUTH;
  // The USE query is the only statement the exchange sends. "Keyspace 'ks1' does not exist" passes
  // both tests and becomes CONNECTION_ERROR_KEYSPACE; any other invalid query stays generic.
  case SERVER_INVALID_QUERY:
    if (starts_with(error->message(), "Keyspace") && contains(error->message(), "does not exist")) {
      return Connection::CONNECTION_ERROR_KEYSPACE;
    }
    break;
  default: break;
  }
  return Connection::CONNECTION_ERROR_GENERIC;
}

} // namespace

// One request of the start-up exchange (OPTIONS, STARTUP, CREDENTIALS, AUTH_RESPONSE, REGISTER
// or the USE query); its answer moves the exchange on. An AUTH_RESPONSE's callback holds the
// authenticator that produced its token, for the node's challenge or success that answers it.
class Connection::StartupCallback : public SimpleRequestCallback {
public:
  StartupCallback(const Request* request, Authenticator* auth)
      : SimpleRequestCallback(request), auth_(auth) {}

protected:
  void on_internal_set(ResponseMessage* message) override;
  // Also the path for a request that could not be encoded, which is why write_startup_request does
  // not report result -1 again.
  void on_internal_error(CassError code, const std::string& message) override {
    connection()->notify_error(callback_error_text(code, message), CONNECTION_ERROR_GENERIC);
  }
  // A connection that is already closing has its outcome settled, so a late timeout adds nothing
  // to it.
  void on_internal_timeout() override {
    if (!connection()->is_closing()) {
      connection()->notify_error("Timed out", CONNECTION_ERROR_TIMEOUT);
    }
  }

private:
  Authenticator::Ptr auth_;
};

// The opcode of the answer, not a step counter, picks the next step. Each branch sends the next
// request, finishes the exchange or reports an error; a branch that did none of these would leave
// the connection waiting for its connect timer.
void Connection::StartupCallback::on_internal_set(ResponseMessage* message) {
  Connection* conn = connection();
  Response* response = message->response().get();
  switch (message->opcode()) {
  case CQL_OPCODE_SUPPORTED: conn->on_supported(); break;
  case CQL_OPCODE_READY: conn->on_startup_ready(); break;
  case CQL_OPCODE_AUTHENTICATE: {
    std::string class_name = static_cast<AuthenticateResponse*>(response)->class_name().to_string();
    if (conn->protocol_version() == 1) {
      conn->send_credentials(class_name);
    } else {
      conn->on_authenticate(class_name);
    }
    break;
  }
  case CQL_OPCODE_AUTH_CHALLENGE:
  case CQL_OPCODE_AUTH_SUCCESS:
    // Only an AUTH_RESPONSE has the authenticator that the token is for; a node that sends
    // these in answer to anything else is broken.
    if (request()->opcode() != CQL_OPCODE_AUTH_RESPONSE) {
      conn->notify_error("Invalid opcode", CONNECTION_ERROR_GENERIC);
    } else if (message->opcode() == CQL_OPCODE_AUTH_CHALLENGE) {
      conn->on_auth_challenge(auth_, static_cast<AuthChallengeResponse*>(response)->token());
    } else {
      conn->on_auth_success(auth_, static_cast<AuthSuccessResponse*>(response)->token());
    }
    break;
  // USE is the last request of the exchange, so a set-keyspace result completes it. Any other kind
  // of result does not confirm the keyspace and fails the connection.
  case CQL_OPCODE_RESULT:
    if (static_cast<ResultResponse*>(response)->kind() == CASS_RESULT_KIND_SET_KEYSPACE) {
      conn->on_ready();
    } else {
      conn->notify_error("Invalid result response. Expected set keyspace.",
                         CONNECTION_ERROR_GENERIC);
    }
    break;
  case CQL_OPCODE_ERROR: {
    ErrorResponse* error = static_cast<ErrorResponse*>(response);
    conn->notify_error("Received error response " + error->error_message(), classify_error(error));
    break;
  }
  default: conn->notify_error("Invalid opcode", CONNECTION_ERROR_GENERIC); break;
  }
}

// The keyspace a"b gives USE "a""b".
std::string Connection::use_keyspace_query(const std::string& keyspace) {
  return "USE " + quote_id(keyspace);
}

// Advances the handshake by one step. When the peer's next bytes are still needed it returns with
// no error and has to be called again once they are in. It must not be called after the step that
// completes the handshake, because that would verify again and send a second OPTIONS.
void Connection::ssl_handshake() {
  SslSession* session = ssl_session_.get();
  if (!session->is_handshake_done()) {
    session->do_handshake();
    if (session->has_error()) {
      notify_error("Error during SSL handshake: " + session->error_message(), CONNECTION_ERROR_SSL);
      return;
    }
  }
  // Every handshake message the step produced goes out, however large the flight.
  if (!send_ssl_pending_output()) {
    notify_error("Error writing data during SSL handshake");
    return;
  }
  // Tested after the output has been sent, since the step that completes the handshake can also
  // produce bytes the peer still waits for. Verification comes before on_connected() so that no
  // request, and above all no credentials, goes to a peer whose certificate was refused.
  if (session->is_handshake_done()) {
    session->verify();
    if (session->has_error()) {
      notify_error("Error verifying peer certificate: " + session->error_message(),
                   CONNECTION_ERROR_SSL);
      return;
    }
    on_connected();
  }
}

// Sends one request of the exchange and flushes it at once, as nothing else would be batched with
// it. The local reference keeps the callback alive during the call; the connection holds its own
// while the request has a stream id.
void Connection::write_startup_request(Request* request, Authenticator* auth) {
  SharedRefPtr<StartupCallback> callback(new StartupCallback(request, auth));
  int32_t result = internal_write(callback.get(), true);
  // -4 also comes back from a closing connection, which already has its reason, so only a real
  // lack of stream ids is reported here.
  if (result == -4 && !is_closing()) {
    notify_error(callback_error_text(CASS_ERROR_LIB_NO_STREAMS_AVAILABLE, "No streams available"));
  }
}

void Connection::on_connected() {
  write_startup_request(new OptionsRequest());
}

// The options the node lists are not looked at; the answer only triggers STARTUP.
void Connection::on_supported() {
  write_startup_request(new StartupRequest());
}

// Reached after STARTUP or authentication succeeds and again after REGISTER is answered. The state
// tells the passes apart: the first moves it from CONNECTED to REGISTERING_EVENTS, so the second
// skips REGISTER instead of repeating it. With event types 7 and keyspace "ks" the order is
// REGISTER, USE, on_ready(); with 0 and no keyspace the first pass goes straight to on_ready().
void Connection::on_startup_ready() {
  if (state_ == CONNECTION_STATE_CONNECTED && listener_->event_types() != 0) {
    set_state(CONNECTION_STATE_REGISTERING_EVENTS);
    write_startup_request(new RegisterRequest(listener_->event_types()));
  } else if (!keyspace_.empty()) {
    write_startup_request(new QueryRequest(use_keyspace_query(keyspace_), 0));
  } else {
    on_ready();
  }
}

void Connection::send_credentials(const std::string& class_name) {
  std::unique_ptr<V1Authenticator> v1_auth(
      settings_.auth_provider->new_v1_authenticator(host_, class_name));
  // A provider without a version 1 authenticator falls back to the token exchange, which also
  // reports the error when there is no authenticator at all.
  if (!v1_auth) {
    on_authenticate(class_name);
    return;
  }
  V1Authenticator::Credentials credentials;
  v1_auth->get_credentials(&credentials);
  write_startup_request(new CredentialsRequest(credentials));
  // Wiped only after the request has been built and written; doing it earlier would send blanked
  // values. Only the values are wiped, not their keys.
  for (V1Authenticator::Credentials::iterator it = credentials.begin(); it != credentials.end();
       ++it) {
    wipe_secret(&it->second);
  }
}

void Connection::on_authenticate(const std::string& class_name) {
  Authenticator::Ptr auth(settings_.auth_provider->new_authenticator(host_, class_name));
  if (!auth) {
    notify_error("Authentication required but no auth provider set", CONNECTION_ERROR_AUTH);
    return;
  }
  std::string token;
  if (auth->initial_response(&token)) {
    // The callback takes its own reference to the authenticator, which keeps it alive past this
    // function until the node's challenge or success arrives.
    write_startup_request(new AuthResponseRequest(token), auth.get());
  } else {
    notify_error("Failed creating initial response token: " + auth->error(), CONNECTION_ERROR_AUTH);
  }
  // Both outcomes reach this line, because a failed step may have left part of a secret in the
  // token.
  wipe_secret(&token);
}

// The same authenticator is passed on to the next AUTH_RESPONSE, so what it remembers from earlier
// rounds is there for each further challenge.
void Connection::on_auth_challenge(SharedRefPtr<Authenticator> auth, StringRef token) {
  std::string response;
  if (auth && auth->evaluate_challenge(token, &response)) {
    write_startup_request(new AuthResponseRequest(response), auth.get());
  } else {
    notify_error("Failed evaluating challenge token: " + (auth ? auth->error() : std::string()),
                 CONNECTION_ERROR_AUTH);
  }
  wipe_secret(&response);
}

// The authenticator has the last word: if it rejects the node's final token the connection fails,
// although the node accepted the login. Otherwise the exchange goes on as it does after READY.
void Connection::on_auth_success(SharedRefPtr<Authenticator> auth, StringRef token) {
  if (auth && auth->success(token)) {
    on_startup_ready();
  } else {
    notify_error("Failed evaluating success token: " + (auth ? auth->error() : std::string()),
                 CONNECTION_ERROR_AUTH);
  }
}

// Stops the connect timer first, so that it cannot fail a connection that has started, and begins
// the heartbeat and idle timers. The state changes before the listener is told, so the owner sees
// is_ready() as true inside its on_ready().
void Connection::on_ready() {
  connect_timer_.stop();
  restart_heartbeat_timer();
  restart_terminate_timer();
  if (state_ != CONNECTION_STATE_READY) set_state(CONNECTION_STATE_READY);
  listener_->on_ready(this);
}

} // namespace cass
