/*
 * Prints a Type in three forms: CQL text, marshal class name and the binary type option sent to
 * clients. Each form starts from the kind and recurses through params, so nested types print
 * themselves. write_option falls back on marshal_class() for kinds it sends as custom. The code
 * relies on params holding one entry for a list or set, two for a map, and one per field name for
 * a user type.
 */
#include "types.hpp"

#include "cql.hpp"

namespace qorsim {

TypePtr make_type(Kind k) {
  auto t = std::make_shared<Type>();
  t->kind = k;
  return t;
}

namespace {

const char* native_name(Kind k) {
  switch (k) {
  case Kind::kAscii: return "ascii";
  case Kind::kBigint: return "bigint";
  case Kind::kBlob: return "blob";
  case Kind::kBoolean: return "boolean";
  case Kind::kCounter: return "counter";
  case Kind::kDecimal: return "decimal";
  case Kind::kDouble: return "double";
  case Kind::kFloat: return "float";
  case Kind::kInt: return "int";
  case Kind::kTimestamp: return "timestamp";
  case Kind::kUuid: return "uuid";
  case Kind::kVarchar: return "text";
  case Kind::kVarint: return "varint";
  case Kind::kTimeuuid: return "timeuuid";
  case Kind::kInet: return "inet";
  case Kind::kDate: return "date";
  case Kind::kTime: return "time";
  case Kind::kSmallint: return "smallint";
  case Kind::kTinyint: return "tinyint";
  case Kind::kDuration: return "duration";
  // Null tells cql() that the kind has parameters or a name of its own and must be built piece by
  // piece.
  default: return nullptr;
  }
}

const char* marshal_name(Kind k) {
  switch (k) {
  case Kind::kAscii: return "AsciiType";
  case Kind::kBigint: return "LongType";
  case Kind::kBlob: return "BytesType";
  case Kind::kBoolean: return "BooleanType";
  case Kind::kCounter: return "CounterColumnType";
  case Kind::kDecimal: return "DecimalType";
  case Kind::kDouble: return "DoubleType";
  case Kind::kFloat: return "FloatType";
  case Kind::kInt: return "Int32Type";
  case Kind::kTimestamp: return "TimestampType";
  case Kind::kUuid: return "UUIDType";
  case Kind::kVarchar: return "UTF8Type";
  case Kind::kVarint: return "IntegerType";
  case Kind::kTimeuuid: return "TimeUUIDType";
  case Kind::kInet: return "InetAddressType";
  case Kind::kDate: return "SimpleDateType";
  case Kind::kTime: return "TimeType";
  case Kind::kSmallint: return "ShortType";
  case Kind::kTinyint: return "ByteType";
  case Kind::kDuration: return "DurationType";
  default: return nullptr;
  }
}

} // namespace

std::string Type::cql() const {
  if (const char* n = native_name(kind)) return n;
  std::string s;
  switch (kind) {
  case Kind::kCustom: return "'" + name + "'";
  case Kind::kList:
  case Kind::kSet:
    s = std::string(kind == Kind::kList ? "list<" : "set<") + params[0]->cql() + ">";
    break;
  case Kind::kMap: s = "map<" + params[0]->cql() + ", " + params[1]->cql() + ">"; break;
  case Kind::kTuple: {
    s = "tuple<";
    for (size_t i = 0; i < params.size(); ++i)
      s += (i ? ", " : "") + params[i]->cql();
    return s + ">"; // tuples are frozen without saying so
  }
  case Kind::kUdt: s = quote_identifier(name); break;
  default: return "blob";
  }
  // Reached by lists, sets, maps and user types, so a frozen list of text gives
  // frozen<list<text>>.
  return frozen ? "frozen<" + s + ">" : s;
}

std::string Type::marshal_class() const {
  static const std::string p = "org.apache.cassandra.db.marshal.";
  std::string s;
  if (const char* n = marshal_name(kind)) {
    s = p + n;
  } else {
    switch (kind) {
    case Kind::kCustom: return name;
    case Kind::kList:
    case Kind::kSet:
      s = p + (kind == Kind::kList ? "ListType(" : "SetType(") + params[0]->marshal_class() + ")";
      break;
    case Kind::kMap:
      s = p + "MapType(" + params[0]->marshal_class() + "," + params[1]->marshal_class() + ")";
      break;
    case Kind::kTuple:
      s = p + "TupleType(";
      for (size_t i = 0; i < params.size(); ++i)
        s += (i ? "," : "") + params[i]->marshal_class();
      return s + ")";
    case Kind::kUdt:
      // The keyspace goes in plain while type and field names are hex encoded, so a quoted name
      // holding a comma, colon or bracket cannot break the list.
      s = p + "UserType(" + keyspace + "," + hex(name);
      for (size_t i = 0; i < params.size(); ++i)
        s += "," + hex(field_names[i]) + ":" + params[i]->marshal_class();
      s += ")";
      break;
    default: return p + "BytesType";
    }
  }
  return frozen && kind != Kind::kTuple ? p + "FrozenType(" + s + ")" : s;
}

void Type::write_option(Writer& w, int version) const {
  // A kind newer than the client's protocol version is sent as custom: at version 3 a date becomes
  // id 0 followed by its SimpleDateType class name, and at version 2 a tuple becomes its TupleType
  // text.
  bool custom = kind == Kind::kCustom || kind == Kind::kDuration ||
                (version < 4 && (kind == Kind::kDate || kind == Kind::kTime ||
                                 kind == Kind::kSmallint || kind == Kind::kTinyint)) ||
                (version < 3 && (kind == Kind::kUdt || kind == Kind::kTuple));
  if (custom) {
    w.u16(0);
    Type plain = *this;
    // Clears the outermost frozen flag alone, on a shallow copy since this object is const; frozen
    // params keep their FrozenType wrapper.
    plain.frozen = false;
    w.string(plain.marshal_class());
    return;
  }
  // The enumerator values are the ids on the wire, so they must not be renumbered.
  w.u16(static_cast<uint16_t>(kind));
  switch (kind) {
  case Kind::kList:
  case Kind::kSet: params[0]->write_option(w, version); break;
  case Kind::kMap:
    params[0]->write_option(w, version);
    params[1]->write_option(w, version);
    break;
  case Kind::kUdt:
    w.string(keyspace);
    w.string(name);
    // The count tells the reader how many name and option pairs follow, so field_names and params
    // must be of equal length.
    w.u16(static_cast<uint16_t>(params.size()));
    for (size_t i = 0; i < params.size(); ++i) {
      w.string(field_names[i]);
      params[i]->write_option(w, version);
    }
    break;
  case Kind::kTuple:
    w.u16(static_cast<uint16_t>(params.size()));
    for (const auto& p : params)
      p->write_option(w, version);
    break;
  default: break;
  }
}

} // namespace qorsim
