/*
 * Answers client frames. handle_frame takes each one through the version check, decoding, the
 * scripted rules and the opcode handlers, stopping at the first stage that settles the answer;
 * finish then logs and sends it in every case. Handlers report failure by throwing, and dispatch
 * turns that into an ERROR frame. The connection carries version, startup, authentication,
 * keyspace and event state from one frame to the next, so a client must complete STARTUP and any
 * authentication before it can query. Schema changes are broadcast only after the answer has been
 * handed over.
 */
#include "cluster_internal.hpp"
#include "echo.hpp"

namespace qorsim {

namespace {

CqlError bad_credentials(const std::string& message) {
  return CqlError{0x0100, message, "", "", ""};
}

Bytes token_body(const std::optional<Bytes>& token) {
  Bytes b;
  Writer w(&b);
  w.opt_bytes(token);
  return b;
}

// "[authzid] NUL authcid NUL password" (SASL PLAIN); false when it has no such shape.
bool parse_plain(const Bytes& token, std::string* user, std::string* password) {
  // Exactly two NULs are required, and whatever precedes the first is ignored. For NUL "ann" NUL
  // "pw", a is 0 and b is 4, so the user is the 3 bytes from 1 and the password starts at 5.
  size_t a = token.find('\0');
  if (a == std::string::npos) return false;
  size_t b = token.find('\0', a + 1);
  if (b == std::string::npos || token.find('\0', b + 1) != std::string::npos) return false;
  *user = token.substr(a + 1, b - a - 1);
  *password = token.substr(b + 1);
  return true;
}

void record_login(std::mutex& mutex, std::vector<GssapiLogin>* logins, const GssapiLogin& login) {
  std::lock_guard<std::mutex> lock(mutex);
  logins->push_back(login);
}

} // namespace

void Cluster::handle_auth(Connection& c, const Request& req, LogEntry& e,
                          const std::function<void(uint8_t, Bytes)>& reply) {
  const AuthConfig& auth = c.node->config.auth;
  // Clearing auth_pending is what lets dispatch pass later requests on to the ordinary handlers.
  auto success = [&](std::optional<Bytes> token) {
    c.auth_pending = false;
    reply(kOpAuthSuccess, token_body(token));
  };
  auto password_success = [&]() {
    switch (auth.success) {
    case AuthConfig::kTokenBytes: success(auth.success_token); break;
    case AuthConfig::kEmptyToken: success(Bytes()); break;
    case AuthConfig::kNullToken: success(std::nullopt); break;
    }
  };
  auto check = [&](const std::string& user, const std::string& password) {
    if (user.empty()) throw bad_credentials("Authentication ID must not be null");
    if (password.empty()) throw bad_credentials("Password must not be null");
    if (user != auth.username || password != auth.password)
      throw bad_credentials("Provided username " + user + " and/or password are incorrect");
  };
  // dispatch lets CREDENTIALS through only in version 1. It is checked against the configured
  // username and password whatever auth.mode says, and is answered with READY instead of
  // AUTH_SUCCESS. If an option is repeated, the last one wins.
  if (req.header.opcode == kOpCredentials) {
    std::string user, password;
    for (const auto& o : req.options) {
      if (o.first == "username") user = o.second;
      if (o.first == "password") password = o.second;
    }
    check(user, password);
    c.auth_pending = false;
    reply(kOpReady, Bytes());
    return;
  }
  // The log keeps a null token apart from an empty one; the local copy below treats both as empty.
  e.auth_token = req.auth_token;
  const Bytes token = req.auth_token ? *req.auth_token : Bytes();
  switch (auth.mode) {
  case AuthConfig::kPassword: {
    std::string user, password;
    if (!parse_plain(token, &user, &password))
      throw bad_credentials("Failed to parse the SASL PLAIN token");
    check(user, password);
    password_success();
    return;
  }
  case AuthConfig::kQor: {
    // While an acceptor exists, a GSSAPI exchange is under way and each token belongs to it. A
    // challenge keeps the acceptor for the next round; success and failure both drop it.
    if (c.gssapi) {
      Bytes challenge;
      std::string error;
      switch (c.gssapi->step(token, &challenge, &error)) {
      case GssapiAcceptor::kChallenge: reply(kOpAuthChallenge, token_body(challenge)); return;
      case GssapiAcceptor::kSuccess:
        // The login is copied out before reset destroys the acceptor that holds it.
        record_login(c.node->log_mutex, &c.node->gssapi_logins, c.gssapi->login());
        c.gssapi.reset();
        success(std::nullopt);
        return;
      case GssapiAcceptor::kFailure: c.gssapi.reset(); throw bad_credentials(error);
      }
    }
    // The first token only names the mechanism; the credentials follow in a later AUTH_RESPONSE,
    // after the challenge sent here.
    if (c.auth_step == 0) {
      if (token == "PLAIN") {
        c.auth_step = 1;
        reply(kOpAuthChallenge, token_body(Bytes("PLAIN-START")));
        return;
      }
      // GSSAPI is offered only when a keytab is configured, and the error text below lists the
      // mechanisms by the same test.
      if (token == "GSSAPI" && !auth.gssapi.keytab.empty()) {
        c.auth_step = 1;
        c.gssapi.reset(new GssapiAcceptor(auth.gssapi));
        reply(kOpAuthChallenge, token_body(Bytes(auth.gssapi.start)));
        return;
      }
      throw bad_credentials("Failed to find SASL mechanism '" + token + "': this node offers " +
                            (auth.gssapi.keytab.empty() ? "PLAIN" : "PLAIN and GSSAPI"));
    }
    std::string user, password;
    if (!parse_plain(token, &user, &password))
      throw bad_credentials("Failed to parse the SASL PLAIN token");
    check(user, password);
    password_success();
    return;
  }
  case AuthConfig::kScripted: {
    if (c.auth_step >= auth.script.size())
      throw bad_credentials("Unexpected AUTH_RESPONSE after the end of the exchange");
    // The step is consumed even if its check fails. As auth_step is already advanced, the message
    // counts from 1: a mismatch at script[0] reports step 1.
    const AuthStep& step = auth.script[c.auth_step++];
    // A step without an expected token takes anything. With one, a null token is refused even if
    // the expected token is empty.
    if (step.expect && (!req.auth_token || *step.expect != *req.auth_token))
      throw bad_credentials("Unexpected token in step " + std::to_string(c.auth_step));
    switch (step.answer) {
    case AuthStep::kChallenge: reply(kOpAuthChallenge, token_body(step.token)); return;
    case AuthStep::kSuccess: success(step.token); return;
    case AuthStep::kError: throw bad_credentials(step.message);
    }
    return;
  }
  case AuthConfig::kNone: break;
  }
  throw CqlError{kErrProtocol, "Unexpected message AUTH_RESPONSE", "", "", ""};
}

void Cluster::Exchange::reply(int v, uint8_t opcode, Bytes body) {
  e.response_opcode = opcode;
  uint8_t out_flags = 0;
  std::optional<Bytes> tracing;
  // A traced request gets a session id; no trace is kept behind it.
  if ((h.flags & kFlagTracing) && opcode == kOpResult) tracing = random_uuid();
  // response_prefix also fills out_flags, so it has to run before encode_frame. Warnings and
  // custom payload come from the matched rule, if there is one.
  Bytes prefix = rx ? response_prefix(v, tracing, rx->warnings, rx->custom_payload, &out_flags)
                    : response_prefix(v, tracing, {}, {}, &out_flags);
  answer = encode_frame(v, out_flags, h.stream, opcode, prefix + body);
}

void Cluster::Exchange::error(int v, const CqlError& err) {
  e.error_code = err.code;
  e.response_opcode = kOpError;
  uint8_t out_flags = 0;
  // Unlike reply, an error carries no tracing id, even for a traced request.
  Bytes prefix =
      rx ? response_prefix(v, std::nullopt, rx->warnings, rx->custom_payload, &out_flags) : Bytes();
  answer = encode_frame(v, out_flags, h.stream, kOpError, prefix + error_body(err));
}

void Cluster::handle_frame(Connection& c, const FrameHeader& h, const Bytes& body) {
  Exchange x(c, h);
  // The entry is filled before any check, so refused frames are logged too. The keyspace is the
  // one in force before the request: a USE is logged with the old one.
  x.e.time_us = now_us();
  x.e.connection_id = c.id;
  x.e.version = h.version;
  x.e.opcode = h.opcode;
  x.e.stream = h.stream;
  x.e.flags = h.flags;
  x.e.keyspace = c.keyspace;
  if (accept_version(x) && decode_and_log(x, body) && !react(x)) dispatch(x);
  finish(x);
  // Runs after finish, so the client that made the change is handed its answer ahead of the event.
  // finish moves out only the log entry and the answer, which leaves x.change usable.
  if (x.change) broadcast_schema_change(*x.change);
}

void Cluster::finish(Exchange& x) {
  // Logged before sending, so a client that has its answer can already find the request in the
  // log.
  record(x.n, std::move(x.e));
  send_answer(&x.c, std::move(x.answer), x.rx ? &*x.rx : nullptr, x.close);
}

// False (with the error as the answer) when the frame's version is not the node's or not the one
// the connection started with.
bool Cluster::accept_version(Exchange& x) {
  const FrameHeader& h = x.h;
  const int max = x.n.config.max_protocol_version;
  const int min = x.n.config.min_protocol_version;
  // With a range of 3 to 4, a version 5 frame is answered in version 4 and a version 2 frame in
  // version 2.
  if (h.version < min || h.version > max) {
    // A too-new client is answered in the node's highest version; a too-old one in its own, the
    // only version it can read the error in (as a real node does, so it can step down or give up).
    int v = h.version > max ? max : h.version;
    char msg[160];
    snprintf(msg, sizeof msg,
             "Invalid or unsupported protocol version (%d); highest supported version is %d",
             h.version, max);
    x.error(v, CqlError{kErrProtocol, msg, "", "", ""});
    return false;
  }
  // Version 0 means that no frame has been accepted yet. The first accepted one fixes the version
  // for the connection, even if its body then fails to decode.
  if (x.c.version != 0 && x.c.version != h.version) {
    x.error(x.c.version, CqlError{kErrProtocol,
                                  "Invalid message version. Got " + std::to_string(h.version) +
                                      " but previous messages on this connection had version " +
                                      std::to_string(x.c.version),
                                  "", "", ""});
    return false;
  }
  x.c.version = h.version;
  x.version = h.version;
  return true;
}

// Decodes the body into x.req and copies what the request log shows; false (with a protocol
// error as the answer) when the body does not decode.
bool Cluster::decode_and_log(Exchange& x, const Bytes& body) {
  const FrameHeader& h = x.h;
  try {
    if (h.flags & kFlagCompression)
      throw DecodeError{"Compressed frames are not supported: no compression was negotiated"};
    x.req = decode_request(h, body);
  } catch (const DecodeError& d) {
    x.error(CqlError{kErrProtocol, d.message, "", "", ""});
    return false;
  }
  const Request& req = x.req;
  LogEntry& e = x.e;
  e.custom_payload = req.custom_payload;
  e.query = req.query;
  e.prepared_id = req.prepared_id;
  // Only these opcodes carry query parameters; for the others the entry keeps its defaults.
  if (h.opcode == kOpQuery || h.opcode == kOpExecute || h.opcode == kOpBatch) {
    e.consistency = req.params.consistency;
    // -1 stands for a request that sent no serial consistency.
    e.serial_consistency = req.params.serial_consistency ? *req.params.serial_consistency : -1;
    e.values = req.params.values;
    e.named_values = req.params.named_values;
    e.page_size = req.params.page_size;
    e.paging_state = req.params.paging_state;
    e.timestamp = req.params.timestamp;
  }
  if (h.opcode == kOpBatch) {
    e.batch_type = req.batch_type;
    for (const auto& ch : req.children)
      e.children.push_back(LoggedChild{ch.prepared, ch.query, ch.id, ch.values});
  }
  e.options = req.options;
  e.event_types = req.event_types;
  return true;
}

// Looks up the first rule that matches; true when its reaction replaces the node's own answer
// (a kPass reaction only shapes it, through x.rx).
bool Cluster::react(Exchange& x) {
  std::string match_query = x.req.query;
  // EXECUTE carries an id, not text, so rules are matched against the text this node prepared
  // under that id. With an unknown id the request's own query field is used.
  if (x.h.opcode == kOpExecute) {
    auto it = x.n.prepared.find(x.req.prepared_id);
    if (it != x.n.prepared.end()) match_query = it->second->query;
  }
  x.rx = find_reaction(x.n, x.req, match_query, &x.e.rule_id);
  // A replacing reaction skips dispatch, and with it the handler's side effects: a scripted answer
  // to STARTUP leaves the connection not started, and one to PREPARE stores no statement.
  if (!x.rx || x.rx->kind == Reaction::kPass) return false;
  const Reaction& rx = *x.rx;
  switch (rx.kind) {
  case Reaction::kRows: {
    Result r;
    r.kind = Result::kRows;
    r.columns = rx.columns;
    r.rows = rx.rows;
    x.reply(kOpResult, result_body(r, x.version, rx.omit_metadata));
    break;
  }
  case Reaction::kVoid: x.reply(kOpResult, result_body(Result{}, x.version, false)); break;
  case Reaction::kError: x.error(rx.error); break;
  case Reaction::kFrame: {
    x.answer =
        encode_frame(x.version, rx.frame_flags, rx.frame_stream ? *rx.frame_stream : x.h.stream,
                     static_cast<uint8_t>(rx.frame_opcode), rx.frame_body);
    // Overwrites the declared length and leaves the body as it is, so the two may disagree. The
    // bytes go in big-endian: with a 9-byte header, length 0x0102 puts 00 00 01 02 at offsets 5 to
    // 8.
    if (rx.frame_length) {
      // The length field sits at the end of the header.
      size_t at = header_size(x.version) - 4;
      uint32_t len = *rx.frame_length;
      for (int i = 0; i < 4; ++i)
        x.answer[at + static_cast<size_t>(i)] = static_cast<char>((len >> (24 - 8 * i)) & 0xFF);
    }
    x.e.response_opcode = static_cast<uint8_t>(rx.frame_opcode);
    break;
  }
  case Reaction::kRaw:
    x.answer = rx.raw;
    // Raw bytes are not parsed for an opcode, so a fixed marker is logged.
    x.e.response_opcode = 0xFF;
    break;
  // The answer stays empty, but finish still logs the request, marked as unanswered.
  case Reaction::kNoAnswer: x.e.answered = false; break;
  case Reaction::kClose:
    x.close = true;
    x.e.answered = false;
    break;
  case Reaction::kPass: break;
  }
  return true;
}

// Runs the opcode's handler once the connection is in a state to take it; every error becomes
// the answer.
void Cluster::dispatch(Exchange& x) {
  const uint8_t op = x.h.opcode;
  try {
    // OPTIONS is answered in any state, before STARTUP and in the middle of authentication alike.
    if (op == kOpOptions) {
      x.reply(kOpSupported, supported_body());
      return;
    }
    // Comes ahead of the started check because it is what sets that flag; on_startup itself
    // refuses a repeat.
    if (op == kOpStartup) {
      on_startup(x);
      return;
    }
    if (!x.c.started) {
      throw CqlError{kErrProtocol,
                     std::string("Unexpected message ") + opcode_name(op) +
                         ", expecting STARTUP or OPTIONS",
                     "", "", ""};
    }
    // Until authentication succeeds only one opcode gets past this point: CREDENTIALS in version
    // 1, AUTH_RESPONSE in later versions. Once it has succeeded, both end in the default case
    // below.
    if (x.c.auth_pending) {
      const uint8_t expected = x.version == 1 ? kOpCredentials : kOpAuthResponse;
      if (op != expected) {
        throw CqlError{kErrProtocol,
                       std::string("Unexpected message ") + opcode_name(op) + ", expecting " +
                           opcode_name(expected),
                       "", "", ""};
      }
      handle_auth(x.c, x.req, x.e, [&](uint8_t o, Bytes b) { x.reply(o, std::move(b)); });
      return;
    }
    switch (op) {
    case kOpRegister: on_register(x); break;
    case kOpQuery: on_query(x); break;
    case kOpPrepare: on_prepare(x); break;
    case kOpExecute: on_execute(x); break;
    case kOpBatch: on_batch(x); break;
    default:
      throw CqlError{kErrProtocol, std::string("Unexpected message ") + opcode_name(op), "", "",
                     ""};
    }
  } catch (const CqlError& err) {
    // The error replaces any answer already built, and x.close is not touched, so an error alone
    // does not ask for the connection to be closed.
    x.error(err);
  } catch (const DecodeError& d) {
    x.error(CqlError{kErrProtocol, d.message, "", "", ""});
  } catch (const std::exception& ex) {
    // Anything else is the simulator's own fault: report it as a server error, keep serving.
    x.error(CqlError{kErrServer, std::string("qor-sim internal error: ") + ex.what(), "", "", ""});
  }
}

void Cluster::on_startup(Exchange& x) {
  if (x.c.started)
    throw CqlError{kErrProtocol,
                   "Unexpected message STARTUP, the connection is already initialized", "", "", ""};
  bool cql_version = false;
  for (const auto& o : x.req.options) {
    if (o.first == "CQL_VERSION") cql_version = true;
    if (o.first == "COMPRESSION" && !o.second.empty()) {
      throw CqlError{kErrProtocol, "Unknown compression algorithm: " + o.second, "", "", ""};
    }
  }
  if (!cql_version)
    throw CqlError{kErrProtocol, "Missing value CQL_VERSION in STARTUP message", "", "", ""};
  // Set only after all options have passed, so a client whose STARTUP was refused can send another
  // on the same connection.
  x.c.started = true;
  const AuthConfig& auth = x.n.config.auth;
  if (auth.mode != AuthConfig::kNone) {
    x.c.auth_pending = true;
    x.c.auth_step = 0;
    Bytes b;
    Writer(&b).string(auth.class_name());
    x.reply(kOpAuthenticate, b);
  } else {
    x.reply(kOpReady, Bytes());
  }
}

void Cluster::on_register(Exchange& x) {
  uint32_t mask = 0;
  for (const auto& t : x.req.event_types) {
    if (t == "TOPOLOGY_CHANGE")
      mask |= kTopologyEvents;
    else if (t == "STATUS_CHANGE")
      mask |= kStatusEvents;
    else if (t == "SCHEMA_CHANGE")
      mask |= kSchemaEvents;
    else
      throw CqlError{kErrProtocol, "Invalid value '" + t + "' for Type", "", "", ""};
  }
  // Applied only once every name is known, so one invalid type registers nothing. The mask is
  // or-ed in: a later REGISTER adds to earlier ones and cannot withdraw them.
  x.c.events |= mask;
  x.reply(kOpReady, Bytes());
}

namespace {

// v1 and v2 clients send collections in the short form; the engine takes the v3 form. A value
// that does not decode is refused as invalid for its bind marker.
void values_from_v2(const std::vector<ColumnSpec>& binds, BoundValues* values) {
  // Values pair with markers by position. The loop stops at the shorter list and leaves a wrong
  // count untouched; nulls and other kinds without data are skipped.
  for (size_t i = 0; i < values->size() && i < binds.size(); ++i) {
    WireValue& v = (*values)[i];
    if (v.kind != WireValue::kValue) continue;
    try {
      v.data = collection_from_v2(*binds[i].type, v.data);
    } catch (const DecodeError& d) {
      throw_invalid("Invalid collection value for " + binds[i].name + ": " + d.message);
    }
  }
}

} // namespace

void Cluster::on_query(Exchange& x) {
  const Request& req = x.req;
  Connection& c = x.c;
  std::vector<NodeView> peers;
  NodeView self;
  ExecContext ctx = context_for(x.n, &peers, &self);
  ctx.keyspace = c.keyspace;
  ctx.page_size = req.params.page_size;
  ctx.paging_state = req.params.paging_state;
  ctx.values = req.params.values;
  // Preparing supplies the marker names and types, needed only to order named values or convert
  // old collections. This statement is not stored on the node, so its id cannot be executed later.
  if (!ctx.values.empty() && (req.params.named_values || x.version < 3)) {
    auto p = engine_.prepare(req.query, c.keyspace);
    if (req.params.named_values) {
      // Ordering must come before the conversion below, which picks each value's type by its
      // position.
      ctx.values = Engine::order_named_values(p->statement->markers, p->binds, ctx.values);
    }
    if (x.version < 3) values_from_v2(p->binds, &ctx.values);
  }
  if (x.n.config.echo_values && !ctx.values.empty()) {
    auto p = engine_.prepare(req.query, c.keyspace);
    // An empty result means there is nothing to echo, and the query runs as usual.
    if (auto echo = echo_result(p->binds, ctx.values)) {
      x.reply(kOpResult, result_body(*echo, x.version, false));
      return;
    }
  }
  Result r = engine_.execute(req.query, ctx);
  // Copying the keyspace back is what makes a USE last for the connection's later requests.
  c.keyspace = ctx.keyspace;
  if (r.kind == Result::kSchemaChange) x.change = r.change;
  const bool skip_metadata = req.params.skip_metadata || (x.rx && x.rx->omit_metadata);
  x.reply(kOpResult, result_body(r, x.version, skip_metadata));
}

void Cluster::on_prepare(Exchange& x) {
  auto p = engine_.prepare(x.req.query, x.c.keyspace);
  // Kept per node: executing the id through another node gives UNPREPARED until it is prepared
  // there as well. Preparing the same id again replaces the entry.
  x.n.prepared[p->id] = p;
  Result r;
  r.kind = Result::kPrepared;
  r.prepared = p;
  x.reply(kOpResult, result_body(r, x.version, false));
}

void Cluster::on_execute(Exchange& x) {
  const Request& req = x.req;
  auto it = x.n.prepared.find(req.prepared_id);
  // The error carries the id, which tells the client what to prepare again before it retries.
  if (it == x.n.prepared.end()) {
    throw CqlError{kErrUnprepared,
                   "Prepared query with ID " + hex(req.prepared_id) +
                       " not found (either the query was not prepared on this host (maybe "
                       "the host has been "
                       "restarted?) or you have prepared too many queries and it has been "
                       "evicted from the "
                       "internal cache)",
                   "", "", req.prepared_id};
  }
  const Prepared& p = *it->second;
  // The request held only the id, so the text is filled in here for the log.
  x.e.query = p.query;
  std::vector<NodeView> peers;
  NodeView self;
  ExecContext ctx = context_for(x.n, &peers, &self);
  // The keyspace the statement was prepared in wins over the connection's current one.
  ctx.keyspace = p.keyspace.empty() ? x.c.keyspace : p.keyspace;
  ctx.page_size = req.params.page_size;
  ctx.paging_state = req.params.paging_state;
  ctx.values = req.params.named_values
                   ? Engine::order_named_values(p.statement->markers, p.binds, req.params.values)
                   : req.params.values;
  if (x.version < 3) values_from_v2(p.binds, &ctx.values);
  if (x.n.config.echo_values) {
    if (auto echo = echo_result(p.binds, ctx.values)) {
      x.reply(kOpResult, result_body(*echo, x.version, false));
      return;
    }
  }
  Result r = engine_.execute(*p.statement, ctx);
  // Only a USE may change the connection's keyspace. ctx.keyspace can be the statement's own, and
  // copying it back every time, as on_query does, would switch the connection to it.
  if (r.kind == Result::kSetKeyspace) x.c.keyspace = ctx.keyspace;
  if (r.kind == Result::kSchemaChange) x.change = r.change;
  const bool skip_metadata = req.params.skip_metadata || (x.rx && x.rx->omit_metadata);
  x.reply(kOpResult, result_body(r, x.version, skip_metadata));
}

void Cluster::on_batch(Exchange& x) {
  // Every child is resolved and checked before the first one runs.
  std::vector<std::pair<std::shared_ptr<const Prepared>, BoundValues>> work;
  for (const auto& ch : x.req.children) {
    std::shared_ptr<const Prepared> p;
    if (ch.prepared) {
      auto it = x.n.prepared.find(ch.id);
      if (it == x.n.prepared.end()) {
        throw CqlError{kErrUnprepared, "Prepared query with ID " + hex(ch.id) + " not found", "",
                       "", ch.id};
      }
      p = it->second;
    } else {
      p = engine_.prepare(ch.query, x.c.keyspace);
    }
    // Checked while collecting, so a single SELECT among the children refuses the batch before
    // anything has run.
    auto k = p->statement->kind;
    if (k != Statement::kInsert && k != Statement::kUpdate && k != Statement::kDelete) {
      throw_invalid("Invalid statement in batch: only UPDATE, INSERT and DELETE statements "
                    "are allowed.");
    }
    BoundValues values = ch.values;
    if (x.version < 3) {
      // A child's short-form collection that does not decode is a protocol error.
      for (size_t i = 0; i < values.size() && i < p->binds.size(); ++i) {
        if (values[i].kind == WireValue::kValue)
          values[i].data = collection_from_v2(*p->binds[i].type, values[i].data);
      }
    }
    work.emplace_back(p, std::move(values));
  }
  for (auto& w : work) {
    ExecContext ctx;
    // Chosen per child, so one batch can mix statements prepared in different keyspaces.
    ctx.keyspace = w.first->keyspace.empty() ? x.c.keyspace : w.first->keyspace;
    ctx.values = std::move(w.second);
    engine_.execute(*w.first->statement, ctx);
  }
  x.reply(kOpResult, result_body(Result{}, x.version, false));
}

void Cluster::broadcast_schema_change(const SchemaChange& change) {
  Bytes now = engine_.schema_version();
  auto until = std::chrono::steady_clock::now();
  for (int i = 1; i <= size(); ++i) {
    Node& n = *nodes_[static_cast<size_t>(i - 1)];
    // A lagging node keeps reporting the previous version for a while: with schema_lag_ms at 500,
    // until 500 ms from now. If the version did not change, there is nothing to lag behind.
    if (n.config.schema_lag_ms > 0 && now != last_schema_version_) {
      n.stale_version = last_schema_version_;
      n.lag_until = until + std::chrono::milliseconds(n.config.schema_lag_ms);
    }
  }
  // Updated after the loop, which still needs the previous version, and before any event is sent,
  // so a client reacting to the event already meets the lag.
  last_schema_version_ = now;
  for (int i = 1; i <= size(); ++i) {
    Node& n = *nodes_[static_cast<size_t>(i - 1)];
    // a failed write closes its connection, which leaves the set: walk a copy
    std::vector<Connection*> conns(n.connections.begin(), n.connections.end());
    for (Connection* c : conns) {
      if (!(c->events & kSchemaEvents) || c->closing) continue;
      deliver(
          c,
          encode_frame(c->version, 0, -1, kOpEvent, schema_change_event_body(change, c->version)),
          0, false, false, false);
      flush(c);
    }
  }
}

void Cluster::broadcast_node_event(const Node& about, const std::string& type,
                                   const std::string& change, bool others_only) {
  // Every type other than STATUS_CHANGE goes to the connections registered for topology events.
  uint32_t mask = type == "STATUS_CHANGE" ? kStatusEvents : kTopologyEvents;
  for (int i = 1; i <= size(); ++i) {
    Node& n = *nodes_[static_cast<size_t>(i - 1)];
    // Compares addresses, so about must refer to the element held in nodes_; a copy would never
    // match and would get the event too.
    if (others_only && &n == &about) continue;
    std::vector<Connection*> conns(n.connections.begin(), n.connections.end());
    for (Connection* c : conns) {
      if (!(c->events & mask) || c->closing) continue;
      deliver(c,
              encode_frame(c->version, 0, -1, kOpEvent,
                           node_event_body(type, change, about.address, port_)),
              0, false, false, false);
      flush(c);
    }
  }
}

} // namespace qorsim
