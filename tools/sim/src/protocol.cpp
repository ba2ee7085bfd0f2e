/*
 * Translates between the bytes of the native protocol and the simulator's structs. On the way in,
 * read_header takes the fixed header apart and decode_request uses its version and opcode to
 * choose which fields to read from the body. On the way out, the body functions build a response's
 * content, response_prefix builds what stands before it, and encode_frame puts the header in
 * front. Fields carry no tags, so the order of the reads and writes is the format itself, and the
 * protocol version decides which fields exist. No state is kept between calls.
 */
#include "protocol.hpp"

namespace qorsim {

// Gives a printable name for any byte, so decode_request can put an opcode it refuses into its
// error text.
const char* opcode_name(uint8_t opcode) {
  switch (opcode) {
  case kOpError: return "ERROR";
  case kOpStartup: return "STARTUP";
  case kOpReady: return "READY";
  case kOpAuthenticate: return "AUTHENTICATE";
  case kOpCredentials: return "CREDENTIALS";
  case kOpOptions: return "OPTIONS";
  case kOpSupported: return "SUPPORTED";
  case kOpQuery: return "QUERY";
  case kOpResult: return "RESULT";
  case kOpPrepare: return "PREPARE";
  case kOpExecute: return "EXECUTE";
  case kOpRegister: return "REGISTER";
  case kOpEvent: return "EVENT";
  case kOpBatch: return "BATCH";
  case kOpAuthChallenge: return "AUTH_CHALLENGE";
  case kOpAuthResponse: return "AUTH_RESPONSE";
  case kOpAuthSuccess: return "AUTH_SUCCESS";
  default: return "UNKNOWN";
  }
}

// Leaves `out` untouched until the whole header is there, so a caller can try again with more
// bytes. The first byte alone settles how many are needed: 0x84 is a response of version 4 with a
// 9-byte header, 0x02 a request of version 2 with 8.
bool read_header(const char* data, size_t size, FrameHeader* out) {
  if (size < 1) return false;
  uint8_t v = static_cast<uint8_t>(data[0]);
  FrameHeader h;
  h.version = v & 0x7F;
  h.response = (v & 0x80) != 0;
  size_t need = header_size(h.version);
  if (size < need) return false;
  h.flags = static_cast<uint8_t>(data[1]);
  size_t at = 2;
  // Version 3 widened the stream id from one byte to two, which moves the opcode and the length
  // along by one. Both forms are signed, so 0xFF in version 2 and 0xFFFF in version 3 both read as
  // -1.
  if (h.version >= 3) {
    h.stream =
        static_cast<int16_t>((static_cast<uint8_t>(data[2]) << 8) | static_cast<uint8_t>(data[3]));
    at = 4;
  } else {
    h.stream = static_cast<int8_t>(data[2]);
    at = 3;
  }
  h.opcode = static_cast<uint8_t>(data[at]);
  // Big-endian, and counts the body only: 00 00 01 02 is 258 bytes. The casts keep bytes from 0x80
  // up from being sign-extended over the higher bits.
  uint32_t len = 0;
  for (int i = 1; i <= 4; ++i)
    len = (len << 8) | static_cast<uint8_t>(data[at + i]);
  h.length = len;
  *out = h;
  return true;
}

// The counterpart of read_header for responses, hence the fixed 0x80 direction bit. Below version
// 3 the stream id is cut to its low byte, so only ids from -128 to 127 come through unchanged.
Bytes encode_frame(int version, uint8_t flags, int16_t stream, uint8_t opcode, const Bytes& body) {
  Bytes out;
  // 9 is the longer of the two header sizes, so the buffer does not have to grow.
  out.reserve(9 + body.size());
  Writer w(&out);
  w.byte(static_cast<uint8_t>(0x80 | version));
  w.byte(flags);
  if (version >= 3) {
    w.u16(static_cast<uint16_t>(stream));
  } else {
    w.byte(static_cast<uint8_t>(stream));
  }
  w.byte(opcode);
  w.i32(static_cast<int32_t>(body.size()));
  w.raw(body);
  return out;
}

namespace {

// Reads a 16-bit count and then that many values, each with its name in front when `named` is set.
// The count cannot exceed 65535, which bounds the reservation. `allow_unset` is passed as true
// from version 4 on, where a value may be marked as not set.
std::vector<WireValue> read_values(Reader& r, bool named, bool allow_unset) {
  uint16_t n = r.u16();
  std::vector<WireValue> values;
  values.reserve(n);
  for (uint16_t i = 0; i < n; ++i) {
    std::string name;
    if (named) name = r.string();
    WireValue v = r.value(allow_unset);
    v.name = name;
    values.push_back(std::move(v));
  }
  return values;
}

// The flag byte says which optional fields follow, and they come in the order of the tests below,
// not all in the order of their bits: names (0x40) are part of the values (0x01). Version 1 has
// neither flags nor options and ends after the consistency.
QueryParams read_params(Reader& r, int version) {
  QueryParams p;
  p.consistency = r.u16();
  if (version == 1) return p;
  p.flags = r.byte();
  // Version 2 knows the five lowest bits; the timestamp (0x20) and names (0x40) came with version
  // 3. An unknown bit is refused because it may announce a field whose length cannot be known,
  // which would shift everything read after it.
  uint8_t allowed = version >= 3 ? 0x7F : 0x1F;
  if (p.flags & ~allowed)
    throw DecodeError{"Unknown query flags for protocol version " + std::to_string(version)};
  p.named_values = (p.flags & 0x40) != 0;
  if (p.flags & 0x01) p.values = read_values(r, p.named_values, version >= 4);
  p.skip_metadata = (p.flags & 0x02) != 0;
  if (p.flags & 0x04) {
    p.page_size = r.i32();
  }
  if (p.flags & 0x08) {
    p.paging_state = r.bytes();
    // A null paging state becomes an empty one, so the optional still shows that the client sent
    // the field.
    if (!p.paging_state) p.paging_state = Bytes();
  }
  if (p.flags & 0x10) p.serial_consistency = r.u16();
  if (p.flags & 0x20) p.timestamp = r.i64();
  return p;
}

} // namespace

// Fills only the fields of Request that belong to the opcode; the others keep their defaults.
// Opcodes that only a server sends end in the default branch and throw.
Request decode_request(const FrameHeader& header, const Bytes& body) {
  Request req;
  req.header = header;
  Reader r(body);
  int version = header.version;
  if (header.flags & kFlagTracing) {
    // a request carries no tracing id; the flag only asks for one
  }
  // The payload stands before the message's own fields, so it has to be taken off first. Below
  // version 4 the flag is ignored and the body is read from its start.
  if (version >= 4 && (header.flags & kFlagCustomPayload)) req.custom_payload = r.bytes_map();
  switch (header.opcode) {
  case kOpStartup: req.options = r.string_map(); break;
  case kOpCredentials: req.options = r.string_map(); break;
  case kOpOptions: break;
  case kOpQuery:
    req.query = r.long_string();
    req.params = read_params(r, version);
    break;
  case kOpPrepare: req.query = r.long_string(); break;
  case kOpExecute:
    req.prepared_id = r.short_bytes();
    // Version 1 puts the values before the consistency and has no flags; later versions use the
    // same layout as QUERY.
    if (version == 1) {
      req.params.values = read_values(r, false, false);
      req.params.consistency = r.u16();
    } else {
      req.params = read_params(r, version);
    }
    break;
  case kOpBatch: {
    if (version < 2) throw DecodeError{"BATCH messages are not supported in protocol version 1"};
    req.batch_type = r.byte();
    if (req.batch_type > 2)
      throw DecodeError{"Invalid BATCH message type " + std::to_string(req.batch_type)};
    uint16_t n = r.u16();
    std::vector<std::pair<uint8_t, size_t>> kinds;
    for (uint16_t i = 0; i < n; ++i) {
      BatchChild c;
      uint8_t kind = r.byte();
      if (kind == 0) {
        c.query = r.long_string();
      } else if (kind == 1) {
        c.prepared = true;
        c.id = r.short_bytes();
      } else {
        throw DecodeError{"Invalid query kind in BATCH messages. Must be 0 or 1 but got " +
                          std::to_string(kind)};
      }
      // Names are read below once the flags are known; v3+ without the names flag reads plainly.
      c.values = read_values(r, false, version >= 4);
      req.children.push_back(std::move(c));
    }
    req.params.consistency = r.u16();
    // A version 2 batch ends with its consistency. From version 3 on the flags come after the
    // children, unlike in QUERY, where they come before the values.
    if (version >= 3) {
      req.params.flags = r.byte();
      if (req.params.flags & 0x10) req.params.serial_consistency = r.u16();
      if (req.params.flags & 0x20) req.params.timestamp = r.i64();
      if (req.params.flags & 0x40) {
        throw DecodeError{"Named values are not supported in BATCH messages"};
      }
    }
    break;
  }
  case kOpRegister: req.event_types = r.string_list(); break;
  case kOpAuthResponse: req.auth_token = r.bytes(); break;
  default:
    throw DecodeError{std::string("Unexpected ") + opcode_name(header.opcode) +
                      " message from a client"};
  }
  // Servers ignore bytes after a request's known fields (room for future evolution), but a body
  // shorter than its fields was caught above.
  return req;
}

// Every error starts with its code and message. Some codes add fields that a client reads by
// position, so the order within a case must not change; the default covers codes with nothing to
// add.
Bytes error_body(const CqlError& e) {
  Bytes out;
  Writer w(&out);
  w.i32(e.code);
  w.string(e.message);
  switch (e.code) {
  case kErrUnavailable:
    w.u16(e.consistency);
    w.i32(e.required);
    w.i32(e.alive);
    break;
  case kErrWriteTimeout:
    w.u16(e.consistency);
    w.i32(e.received);
    w.i32(e.block_for);
    w.string(e.write_type);
    break;
  case kErrReadTimeout:
    w.u16(e.consistency);
    w.i32(e.received);
    w.i32(e.block_for);
    w.byte(e.data_present ? 1 : 0);
    break;
  case kErrReadFailure:
    w.u16(e.consistency);
    w.i32(e.received);
    w.i32(e.block_for);
    w.i32(e.num_failures);
    w.byte(e.data_present ? 1 : 0);
    break;
  case kErrFunctionFailure:
    w.string(e.keyspace);
    w.string(e.function);
    w.string_list(e.arg_types);
    break;
  case kErrWriteFailure:
    w.u16(e.consistency);
    w.i32(e.received);
    w.i32(e.block_for);
    w.i32(e.num_failures);
    w.string(e.write_type);
    break;
  case kErrAlreadyExists:
    w.string(e.keyspace);
    w.string(e.table);
    break;
  case kErrUnprepared: w.short_bytes(e.prepared_id); break;
  default: break;
  }
  return out;
}

Bytes supported_body() {
  Bytes out;
  Writer w(&out);
  // No compression is offered: the COMPRESSION list is empty.
  w.string_multimap({{"CQL_VERSION", {"3.4.4"}}, {"COMPRESSION", {}}});
  return out;
}

// The result goes in front of the body and counts towards the frame's length. The flags are added
// to those already in `flags`, so the caller must initialise it and pass it to encode_frame
// afterwards. Warnings and payload are dropped silently below version 4, which has no place for
// them.
Bytes response_prefix(int version, const std::optional<Bytes>& tracing_id,
                      const std::vector<std::string>& warnings,
                      const std::vector<std::pair<std::string, Bytes>>& payload, uint8_t* flags) {
  Bytes out;
  Writer w(&out);
  if (tracing_id) {
    *flags |= kFlagTracing;
    // Written raw because the tracing id has a fixed size and no length before it.
    w.raw(*tracing_id);
  }
  if (version >= 4 && !warnings.empty()) {
    *flags |= kFlagWarning;
    w.string_list(warnings);
  }
  if (version >= 4 && !payload.empty()) {
    *flags |= kFlagCustomPayload;
    w.bytes_map(payload);
  }
  return out;
}

// Stored values use the version 3 layout, where a collection's counts and element lengths take 32
// bits; versions 1 and 2 use 16. Other types are the same in both.
Bytes value_for_version(const Type& type, const Bytes& v3, int version) {
  if (version >= 3 || !type.is_collection()) return v3;
  return collection_to_v2(type, v3);
}

namespace {

// Tells whether the keyspace and table can be written once for all columns. False for no columns,
// because write_specs takes the shared names from cols[0].
bool one_table(const std::vector<ColumnSpec>& cols) {
  for (const auto& c : cols) {
    if (c.keyspace != cols[0].keyspace || c.table != cols[0].table) return false;
  }
  return !cols.empty();
}

void write_specs(Writer& w, const std::vector<ColumnSpec>& cols, bool global, int version) {
  if (global) {
    w.string(cols[0].keyspace);
    w.string(cols[0].table);
  }
  for (const auto& c : cols) {
    if (!global) {
      w.string(c.keyspace);
      w.string(c.table);
    }
    w.string(c.name);
    c.type->write_option(w, version);
  }
}

// The column count is written even when the specs are left out, so a client can still split the
// rows into cells. Leaving them out also drops the shared-table flag (0x0001), as no table names
// follow.
void write_rows_metadata(Writer& w, const std::vector<ColumnSpec>& cols,
                         const std::optional<Bytes>& paging, bool no_metadata, int version) {
  int32_t flags = 0;
  bool global = one_table(cols);
  if (no_metadata) {
    flags |= 0x0004;
  } else if (global) {
    flags |= 0x0001;
  }
  if (paging) flags |= 0x0002;
  w.i32(flags);
  w.i32(static_cast<int32_t>(cols.size()));
  if (paging) w.bytes(*paging);
  if (!no_metadata) write_specs(w, cols, global, version);
}

} // namespace

Bytes schema_change_fields(const SchemaChange& c, int version) {
  Bytes out;
  Writer w(&out);
  if (version < 3) {
    // Only keyspaces and tables exist here; other targets read as an update of their keyspace.
    if (c.target == "KEYSPACE" || c.target == "TABLE") {
      w.string(c.change);
      w.string(c.keyspace);
      w.string(c.target == "TABLE" ? c.name : "");
    } else {
      w.string("UPDATED");
      w.string(c.keyspace);
      w.string("");
    }
    return out;
  }
  std::string target = c.target;
  if (version < 4 && (target == "FUNCTION" || target == "AGGREGATE")) target = "KEYSPACE";
  w.string(c.change);
  w.string(target);
  w.string(c.keyspace);
  if (target == "TABLE" || target == "TYPE") w.string(c.name);
  if (target == "FUNCTION" || target == "AGGREGATE") {
    w.string(c.name);
    w.string_list(c.arguments);
  }
  return out;
}

// The kind comes first and tells the client how to read the rest. For kRows each row must have no
// more cells than there are columns, since older versions look up the type by cell position; for
// kPrepared r.prepared must be set.
Bytes result_body(const Result& r, int version, bool skip_metadata) {
  Bytes out;
  Writer w(&out);
  w.i32(r.kind);
  switch (r.kind) {
  case Result::kVoid: break;
  case Result::kRows: {
    write_rows_metadata(w, r.columns, r.paging_state, skip_metadata, version);
    w.i32(static_cast<int32_t>(r.rows.size()));
    for (const auto& row : r.rows) {
      for (size_t i = 0; i < row.size(); ++i) {
        if (!row[i]) {
          // A null has its own marker, so it stays distinct from an empty value.
          w.null_bytes();
        } else if (version < 3) {
          w.bytes(value_for_version(*r.columns[i].type, *row[i], version));
        } else {
          w.bytes(*row[i]);
        }
      }
    }
    break;
  }
  case Result::kSetKeyspace: w.string(r.keyspace); break;
  case Result::kPrepared: {
    const Prepared& p = *r.prepared;
    w.short_bytes(p.id);
    bool global = one_table(p.binds);
    w.i32(global ? 1 : 0);
    w.i32(static_cast<int32_t>(p.binds.size()));
    // Version 4 puts these indices between the bind count and the specs: a 32-bit count, then 16
    // bits each.
    if (version >= 4) {
      w.i32(static_cast<int32_t>(p.pk_indices.size()));
      for (uint16_t i : p.pk_indices)
        w.u16(i);
    }
    if (!p.binds.empty()) write_specs(w, p.binds, global, version);
    if (version >= 2) {
      // A statement without result columns still gets a metadata block from version 2 on: the
      // no-metadata flag and a count of 0.
      if (p.result_columns.empty()) {
        w.i32(0x0004);
        w.i32(0);
      } else {
        write_rows_metadata(w, p.result_columns, std::nullopt, false, version);
      }
    }
    break;
  }
  case Result::kSchemaChange: w.raw(schema_change_fields(r.change, version)); break;
  }
  return out;
}

// The same fields as in a RESULT, behind the event type that a client uses to tell events apart.
Bytes schema_change_event_body(const SchemaChange& change, int version) {
  Bytes out;
  Writer w(&out);
  w.string("SCHEMA_CHANGE");
  w.raw(schema_change_fields(change, version));
  return out;
}

Bytes node_event_body(const std::string& type, const std::string& change, const Bytes& address,
                      int32_t port) {
  Bytes out;
  Writer w(&out);
  w.string(type);
  w.string(change);
  w.inet(address, port);
  return out;
}

} // namespace qorsim
