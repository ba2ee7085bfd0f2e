/*
 * Logs a connection in to a node through the GSSAPI library, driven by the driver's authenticator
 * callbacks. The initial callback creates one state object per connection, stores it as the
 * exchange data and either names the mechanism to the node or starts the handshake at once. Each
 * challenge then goes through the state's process step, which builds the security context over one
 * or more rounds, answers one wrapped negotiation message and then refuses further tokens. The
 * cleanup callback frees the state. The settings record is shared between connections and only
 * read here, while the lock callbacks are shared by the whole process.
 */
#include "auth/gssapi_authenticator.hpp"

#include "auth/authenticator_settings.hpp"
#include "core/c_boundary.hpp"
#include "qor.h"

#include <atomic>
#include <cstring>
#include <exception>

namespace qor {

namespace {

// The first text is the reply that names the mechanism to an extended server. The second is the
// token that starts the handshake, either received as a challenge or passed in by the initial
// callback itself. Both are used with sizeof minus one, so the terminating NUL is never part of
// the token.
const char kGssapi[] = "GSSAPI";
const char kGssapiStart[] = "GSSAPI-START";

// Serves as both lock and unlock, so callers can invoke the pair without testing for null.
void no_lock(void*) {}

// The process-wide lock and unlock callbacks around every GSSAPI call. The application sets
// them before any cluster connects; each call reads them as one record, so a thread never sees
// the lock of one pair and the unlock of another.
struct LockCallbacks {
  QorGssapiAuthenticatorLockCallback lock;
  QorGssapiAuthenticatorUnlockCallback unlock;
  void* data;
  // Points to the record that was current when this one was made; the chain ends at kNoLocks.
  const LockCallbacks* previous; // records replaced earlier, kept for threads still using them
};

const LockCallbacks kNoLocks = {no_lock, no_lock, nullptr, nullptr};
// The release store in the setter pairs with the acquire load in locked(), so a thread that sees a
// new pointer also sees its filled-in fields.
std::atomic<const LockCallbacks*> lock_callbacks{&kNoLocks};

// Runs one GSSAPI call between the lock and the unlock callback.
template <class Call> OM_uint32 locked(Call call) {
  // The pointer is loaded once and used for both callbacks, so a record swapped in during the call
  // cannot split the pair. The call must not itself enter locked(), because the application's lock
  // may not be recursive; this is why error texts are built after the failing call has returned.
  const LockCallbacks* callbacks = lock_callbacks.load(std::memory_order_acquire);
  callbacks->lock(callbacks->data);
  OM_uint32 status = call();
  callbacks->unlock(callbacks->data);
  return status;
}

// A status counts as failed when its calling or routine error field is set.
bool failed(OM_uint32 major) {
  // Informational bits do not count: GSS_S_CONTINUE_NEEDED, for instance, is not a failure here.
  return GSS_ERROR(major) != 0;
}

void release(gss_buffer_desc* buffer) {
  // A buffer the library never filled is skipped without taking the application's lock, so error
  // paths can release their output unconditionally.
  if (buffer->length == 0 && buffer->value == nullptr) return;
  OM_uint32 minor = 0;
  locked([&] { return gss_release_buffer(&minor, buffer); });
}

void release(gss_name_t* name) {
  // The library resets the name to GSS_C_NO_NAME on release, so a second release does nothing.
  if (*name == GSS_C_NO_NAME) return;
  OM_uint32 minor = 0;
  locked([&] { return gss_release_name(&minor, name); });
}

// Appends the library's text for one status code. A code can have several messages: the library
// keeps its position in context and sets it back to zero after the last, so the loop runs at least
// once. Messages are joined without a separator. If a lookup fails, the fallback text is added and
// the loop ends, since context can no longer be relied on to reach zero.
void append_status(std::string* text, OM_uint32 status, int type, const char* failure) {
  OM_uint32 context = 0;
  do {
    OM_uint32 minor = 0;
    gss_buffer_desc message = GSS_C_EMPTY_BUFFER;
    OM_uint32 major = locked(
        [&] { return gss_display_status(&minor, status, type, GSS_C_NO_OID, &context, &message); });
    if (failed(major)) {
      text->append(failure);
      release(&message);
      break;
    }
    text->append(static_cast<const char*>(message.value), message.length);
    release(&message);
  } while (context != 0);
}

// The length must match as well as the bytes, so a longer token that merely begins with the
// expected text is an ordinary token. The token needs no terminating NUL.
bool token_is(const char* token, size_t size, const char* expected) {
  size_t length = std::strlen(expected);
  return token != nullptr && size == length && std::memcmp(token, expected, length) == 0;
}

// The node's name for the target: its resolved host name, else its address without the port.
std::string target_text(const CassAuthenticator* auth, const std::string& service) {
  // Builds the service@host form that GSS_C_NT_HOSTBASED_SERVICE expects: service "cassandra" on
  // host "node1" gives "cassandra@node1". The host name is appended by its reported length.
  size_t length = 0;
  const char* hostname = cass_authenticator_hostname(auth, &length);
  std::string target = service + "@";
  if (hostname != nullptr && length > 0) {
    target.append(hostname, length);
  } else {
    CassInet address;
    std::memset(&address, 0, sizeof(address));
    cass_authenticator_address(auth, &address);
    char text[CASS_INET_STRING_LENGTH];
    cass_inet_string(address, text);
    target += text;
  }
  return target;
}

// The size is passed explicitly because GSSAPI tokens are binary and may contain zero bytes.
void set_response(CassAuthenticator* auth, const std::string& response) {
  cass_authenticator_set_response(auth, response.data(), response.size());
}

void set_error(CassAuthenticator* auth, const char* prefix, const std::string& detail) {
  std::string error = prefix;
  error += detail;
  cass_authenticator_set_error_n(auth, error.data(), error.size());
}

} // namespace

// Joins both texts as "major (minor )", since the major code gives the general failure and the
// minor code the mechanism's own reason. It calls the library under the lock, so it must not be
// called from inside locked().
std::string gssapi_error_text(OM_uint32 major, OM_uint32 minor) {
  std::string text;
  append_status(&text, major, GSS_C_GSS_CODE, "GSSAPI error: (unable to get major error)");
  text += " (";
  append_status(&text, minor, GSS_C_MECH_CODE, "GSSAPI error: (unable to get minor error)");
  text += " )";
  return text;
}

// Every handle starts as the library's "none" value, so the destructor can tell what was really
// acquired, even when init fails halfway or never runs.
GssapiAuthenticatorState::GssapiAuthenticatorState()
    : context_(GSS_C_NO_CONTEXT), target_name_(GSS_C_NO_NAME),
      request_flags_(GSS_C_MUTUAL_FLAG | GSS_C_SEQUENCE_FLAG), credential_(GSS_C_NO_CREDENTIAL),
      step_(kEstablishingContext) {}

// Statuses are ignored, as nothing is left to report them to. The last response is wiped because
// it may hold authentication data.
GssapiAuthenticatorState::~GssapiAuthenticatorState() {
  OM_uint32 minor = 0;
  if (context_ != GSS_C_NO_CONTEXT) {
    locked([&] { return gss_delete_sec_context(&minor, &context_, GSS_C_NO_BUFFER); });
  }
  release(&target_name_);
  if (credential_ != GSS_C_NO_CREDENTIAL) {
    locked([&] { return gss_release_cred(&minor, &credential_); });
  }
  wipe(response_);
}

// Must succeed before process is called, since it supplies the target name and, when a principal
// is given, the credential. On failure error_ holds the text, and whatever was already acquired
// stays in the members for the destructor.
bool GssapiAuthenticatorState::init(const std::string& target, const std::string& principal) {
  OM_uint32 minor = 0;
  // The buffer borrows the string's bytes without copying. The const_cast is only there because
  // the C struct has no const pointer; the import just reads them.
  gss_buffer_desc name = {target.size(), const_cast<char*>(target.data())};
  OM_uint32 major = locked(
      [&] { return gss_import_name(&minor, &name, GSS_C_NT_HOSTBASED_SERVICE, &target_name_); });
  if (failed(major)) {
    error_ = "Failed to import server name (gss_import_name()): " + gssapi_error_text(major, minor);
    return false;
  }
  if (principal.empty()) return true; // the library's default credential

  gss_name_t principal_name = GSS_C_NO_NAME;
  gss_buffer_desc principal_text = {principal.size(), const_cast<char*>(principal.data())};
  major = locked([&] {
    return gss_import_name(&minor, &principal_text, GSS_C_NT_USER_NAME, &principal_name);
  });
  if (failed(major)) {
    error_ =
        "Failed to import principal name (gss_import_name()): " + gssapi_error_text(major, minor);
    return false;
  }
  // Asks for an initiate-only credential, enough for the client side of a handshake. The name is
  // needed only for this call, so it is released below on success and failure alike.
  major = locked([&] {
    return gss_acquire_cred(&minor, principal_name, GSS_C_INDEFINITE, GSS_C_NO_OID_SET,
                            GSS_C_INITIATE, &credential_, nullptr, nullptr);
  });
  bool ok = !failed(major);
  if (!ok) {
    error_ = "Failed to acquire principal credentials (gss_acquire_cred()): " +
             gssapi_error_text(major, minor);
  }
  release(&principal_name);
  return ok;
}

// Runs one round: takes the node's token and leaves the reply in response_. The previous reply is
// wiped first so that it cannot be sent twice. A null token means no input, which is how the first
// round starts.
bool GssapiAuthenticatorState::process(const char* token, size_t size) {
  wipe(response_);
  if (token == nullptr) size = 0;
  switch (step_) {
  case kEstablishingContext: return init_sec_context(token, size);
  case kNegotiating: return negotiate(token, size);
  case kDone: break;
  }
  return false; // a challenge after the exchange ended
}

bool GssapiAuthenticatorState::init_sec_context(const char* token, size_t size) {
  OM_uint32 minor = 0;
  // One round of context setup. The first call finds context_ empty and creates it; later calls
  // pass the same handle back with the node's token. The step stays unchanged while the library
  // asks for more, so the next challenge comes here again.
  gss_buffer_desc input = {size, const_cast<char*>(token)};
  gss_buffer_desc output = GSS_C_EMPTY_BUFFER;
  OM_uint32 returned_flags = 0;
  OM_uint32 major = locked([&] {
    return gss_init_sec_context(&minor, credential_, &context_, target_name_, GSS_C_NO_OID,
                                request_flags_, 0, GSS_C_NO_CHANNEL_BINDINGS,
                                size > 0 ? &input : GSS_C_NO_BUFFER, nullptr, &output,
                                &returned_flags, nullptr);
  });
  // Compared exactly rather than with failed(), so a status carrying an extra bit, such as a
  // duplicate or old token, is refused too.
  if (major != GSS_S_COMPLETE && major != GSS_S_CONTINUE_NEEDED) {
    error_ = "Failed to initalize security context (gss_init_sec_context()): " +
             gssapi_error_text(major, minor);
    release(&output);
    return false;
  }
  // Copied before the release, which frees the library's memory. Even the completing round can
  // produce a token for the node; when there is none, the reply stays empty.
  if (output.length > 0) response_.assign(static_cast<const char*>(output.value), output.length);
  release(&output);
  if (major == GSS_S_CONTINUE_NEEDED) return true;

  // Without mutual authentication the node never proved who it is: refuse to go on.
  if ((returned_flags & GSS_C_MUTUAL_FLAG) == 0) {
    error_ = "Failed to initalize security context (gss_init_sec_context()): "
             "the server did not authenticate itself (no mutual authentication)";
    wipe(response_);
    return false;
  }

  // The context is complete, so the library can tell which principal it was made for. That name is
  // kept as text because negotiate appends it to its answer. The step advances only once the name
  // is known.
  gss_name_t source = GSS_C_NO_NAME;
  major = locked([&] {
    return gss_inquire_context(&minor, context_, &source, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr);
  });
  if (failed(major)) {
    error_ = "Failed to inquire security context for user principal (gss_inquire_context()): " +
             gssapi_error_text(major, minor);
    return false;
  }
  gss_buffer_desc display = GSS_C_EMPTY_BUFFER;
  major = locked([&] { return gss_display_name(&minor, source, &display, nullptr); });
  if (failed(major)) {
    error_ = "Failed to get display name for user principle (gss_inquire_context()): " +
             gssapi_error_text(major, minor);
    release(&source);
    return false;
  }
  principal_.assign(static_cast<const char*>(display.value), display.length);
  step_ = kNegotiating;
  release(&display);
  release(&source);
  return true;
}

// Answers the single message that follows context setup. Its unwrapped content must be exactly
// four bytes: one of layer bits, then a 24-bit size, high byte first. For example, 07 00 ff ff
// gives layers 7 and size 65535.
bool GssapiAuthenticatorState::negotiate(const char* token, size_t size) {
  OM_uint32 minor = 0;
  gss_buffer_desc input = {size, const_cast<char*>(token)};
  gss_buffer_desc offer = GSS_C_EMPTY_BUFFER;
  OM_uint32 major =
      locked([&] { return gss_unwrap(&minor, context_, &input, &offer, nullptr, nullptr); });
  if (failed(major)) {
    error_ =
        "Failed to get unwrap challenge token (gss_unwrap()): " + gssapi_error_text(major, minor);
    release(&offer);
    return false;
  }
  if (offer.length != 4) {
    release(&offer);
    return false;
  }
  const unsigned char* bytes = static_cast<const unsigned char*>(offer.value);
  unsigned char server_layers = bytes[0];
  OM_uint32 offered_size =
      (static_cast<OM_uint32>(bytes[1]) << 16) | (static_cast<OM_uint32>(bytes[2]) << 8) | bytes[3];
  // The bytes pointer refers to memory freed here, so both values are read out before this.
  release(&offer);

  OM_uint32 limit = offered_size;
  OM_uint32 wrap_minor = 0;
  OM_uint32 wrap_major = locked([&] {
    return gss_wrap_size_limit(&wrap_minor, context_, 1, GSS_C_QOP_DEFAULT, offered_size, &limit);
  });
  // When the library cannot say, the node's own figure stands.
  if (failed(wrap_major)) limit = offered_size;
  // Never answers with more than the node offered: with an offer of 65535 and a limit of 65000,
  // 65000 is sent.
  OM_uint32 send_size = limit < offered_size ? limit : offered_size;

  std::string answer;
  // The answer mirrors the offer's layout and adds the principal without a terminator. Layers 7
  // and size 65000 give 03 00 fd e8 and then the name; layers 4 have neither low bit set, so the
  // first byte is 1.
  answer += static_cast<char>((server_layers & 0x03) != 0 ? 3 : 1);
  answer += static_cast<char>((send_size >> 16) & 0xff);
  answer += static_cast<char>((send_size >> 8) & 0xff);
  answer += static_cast<char>(send_size & 0xff);
  answer += principal_;

  gss_buffer_desc plain = {answer.size(), &answer[0]};
  gss_buffer_desc wrapped = GSS_C_EMPTY_BUFFER;
  major = locked(
      [&] { return gss_wrap(&minor, context_, 0, GSS_C_QOP_DEFAULT, &plain, nullptr, &wrapped); });
  if (failed(major)) {
    error_ = "Failed to get wrape response token (gss_wrap()): " + gssapi_error_text(major, minor);
    release(&wrapped);
    return false;
  }
  if (wrapped.length > 0) {
    response_.assign(static_cast<const char*>(wrapped.value), wrapped.length);
  }
  // Set only after wrapping succeeded; from here process refuses any further token.
  step_ = kDone;
  release(&wrapped);
  return true;
}

void gssapi_initial_callback(CassAuthenticator* auth, void* data) {
  try {
    const AuthenticatorSettings* settings = static_cast<const AuthenticatorSettings*>(data);
    // Existing exchange data is reused, so a repeated call on the same connection does not leak or
    // restart the state.
    if (cass_authenticator_exchange_data(auth) == nullptr) {
      std::string target = target_text(auth, settings->first);
      GssapiAuthenticatorState* state = new GssapiAuthenticatorState();
      // Stored before init so that the cleanup callback frees it whatever happens next.
      cass_authenticator_set_exchange_data(auth, state);
      if (!state->init(target, settings->second)) {
        set_error(auth, "Unable to intialize GSSAPI: ", state->error());
        return;
      }
    }
    // The extended server is first told the mechanism and the handshake waits for its challenge.
    // Other servers get the first handshake token straight away, through the direct call below.
    if (is_extended_server(auth)) {
      cass_authenticator_set_response(auth, kGssapi, sizeof(kGssapi) - 1);
      return;
    }
  } catch (const std::exception&) {
    cass_authenticator_set_error(auth, "Out of memory in the GSSAPI authenticator");
    return;
  }
  // Outside the try block because the challenge callback catches its own exceptions; none may
  // escape into the driver.
  gssapi_challenge_callback(auth, data, kGssapiStart, sizeof(kGssapiStart) - 1);
}

void gssapi_challenge_callback(CassAuthenticator* auth, void*, const char* token,
                               size_t token_size) {
  try {
    GssapiAuthenticatorState* state =
        static_cast<GssapiAuthenticatorState*>(cass_authenticator_exchange_data(auth));
    if (state == nullptr) {
      // Only when the initial callback never ran for this connection.
      cass_authenticator_set_error(auth, "GSSAPI challenge handshake failed: ");
      return;
    }
    // The start token is a signal, not GSSAPI data, so it becomes a round without input. Anything
    // else is handed to the library as received.
    if (token_is(token, token_size, kGssapiStart)) {
      if (!state->process(nullptr, 0)) {
        set_error(auth, "GSSAPI initial handshake failed: ", state->error());
      }
    } else if (!state->process(token, token_size)) {
      set_error(auth, "GSSAPI challenge handshake failed: ", state->error());
    }
    set_response(auth, state->response());
  } catch (const std::exception&) {
    cass_authenticator_set_error(auth, "Out of memory in the GSSAPI authenticator");
  }
}

// Deleting null is harmless, so this also works when no state was ever stored. Clearing the
// pointer keeps a later callback from finding the freed state.
void gssapi_cleanup_callback(CassAuthenticator* auth, void*) {
  delete static_cast<GssapiAuthenticatorState*>(cass_authenticator_exchange_data(auth));
  cass_authenticator_set_exchange_data(auth, nullptr);
}

// The null entry is the success callback: nothing is checked or kept once the node accepts.
const CassAuthenticatorCallbacks gssapi_authenticator_callbacks = {
    gssapi_initial_callback, gssapi_challenge_callback, nullptr, gssapi_cleanup_callback};

} // namespace qor

using namespace qor;

extern "C" {

CASS_EXPORT CassError cass_cluster_set_qor_gssapi_authenticator(CassCluster* cluster,
                                                                const char* service,
                                                                const char* principal) {
  QOR_C_BEGIN
  return cass_cluster_set_qor_gssapi_authenticator_n(
      cluster, service, service != nullptr ? std::strlen(service) : 0, principal,
      principal != nullptr ? std::strlen(principal) : 0);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError cass_cluster_set_qor_gssapi_authenticator_n(CassCluster* cluster,
                                                                  const char* service,
                                                                  size_t service_length,
                                                                  const char* principal,
                                                                  size_t principal_length) {
  QOR_C_BEGIN
  if ((service == nullptr && service_length > 0) ||
      (principal == nullptr && principal_length > 0)) {
    // A null pointer with length zero is accepted and becomes an empty string; an empty principal
    // selects the library's default credential.
    return CASS_ERROR_LIB_BAD_PARAMETERS;
  }
  AuthenticatorSettings* settings = nullptr;
  try {
    settings = new AuthenticatorSettings(service, service_length, principal, principal_length);
  } catch (const std::exception&) {
    return CASS_ERROR_LIB_BAD_PARAMETERS;
  }
  // Ownership passes on with this call whatever it returns, so the settings must not be deleted
  // here afterwards.
  return install_authenticator(cluster, &gssapi_authenticator_callbacks, settings);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError qor_gssapi_authenticator_set_lock_callbacks(
    QorGssapiAuthenticatorLockCallback lock_callback,
    QorGssapiAuthenticatorUnlockCallback unlock_callback, void* data) {
  QOR_C_BEGIN
  // Records are never freed: a thread that read an older one may still be using it, so each new
  // one keeps the chain of those it replaced. They are set once or twice in a process, before
  // any connect.
  const LockCallbacks* current = lock_callbacks.load(std::memory_order_acquire);
  const LockCallbacks* callbacks = &kNoLocks;
  // All three arguments must be non-null, data included. Otherwise locking goes back to the no-op
  // pair and the call reports bad parameters, although the reset has taken effect.
  if (lock_callback != nullptr && unlock_callback != nullptr && data != nullptr) {
    callbacks = new (std::nothrow) LockCallbacks{lock_callback, unlock_callback, data, current};
    // When memory runs out the current callbacks stay installed.
    if (callbacks == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
    lock_callbacks.store(callbacks, std::memory_order_release);
    return CASS_OK;
  }
  if (current != &kNoLocks) {
    // Back to the no-op pair, still keeping the replaced records reachable.
    callbacks = new (std::nothrow) LockCallbacks{no_lock, no_lock, nullptr, current};
    if (callbacks == nullptr) callbacks = &kNoLocks;
  }
  lock_callbacks.store(callbacks, std::memory_order_release);
  return CASS_ERROR_LIB_BAD_PARAMETERS;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

} // extern "C"
