// CQL data types as the simulator's engine keeps them: parsed from CQL type texts, written as
// type [option]s on the wire, and printed back as CQL texts for system_schema.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "bytes.hpp"

namespace qorsim {

enum class Kind {
  kCustom = 0x0000,
  kAscii = 0x0001,
  kBigint = 0x0002,
  kBlob = 0x0003,
  kBoolean = 0x0004,
  kCounter = 0x0005,
  kDecimal = 0x0006,
  kDouble = 0x0007,
  kFloat = 0x0008,
  kInt = 0x0009,
  kTimestamp = 0x000B,
  kUuid = 0x000C,
  kVarchar = 0x000D,
  kVarint = 0x000E,
  kTimeuuid = 0x000F,
  kInet = 0x0010,
  kDate = 0x0011,
  kTime = 0x0012,
  kSmallint = 0x0013,
  kTinyint = 0x0014,
  kDuration = 0x0015, // sent as a custom type below protocol v5
  kList = 0x0020,
  kMap = 0x0021,
  kSet = 0x0022,
  kUdt = 0x0030,
  kTuple = 0x0031,
};

struct Type;
using TypePtr = std::shared_ptr<const Type>;

struct Type {
  Kind kind = Kind::kVarchar;
  bool frozen = false;
  std::vector<TypePtr> params;          // element / key,value / tuple components / udt fields
  std::vector<std::string> field_names; // udt
  std::string keyspace;                 // udt
  std::string name;                     // udt name or custom class name

  bool is_collection() const {
    return kind == Kind::kList || kind == Kind::kSet || kind == Kind::kMap;
  }
  // CQL text as system_schema shows it: "int", "frozen<list<text>>", "map<int, text>", a udt by
  // its name, a custom type as its quoted class name.
  std::string cql() const;
  // Marshal class name (for protocol versions without a native id and for legacy tables).
  std::string marshal_class() const;
  // The type [option] for protocol `version`.
  void write_option(Writer& w, int version) const;
};

TypePtr make_type(Kind k);

// Resolves user type names while parsing type texts.
struct TypeResolver {
  virtual ~TypeResolver() = default;
  virtual TypePtr find_user_type(const std::string& keyspace, const std::string& name) const = 0;
};

// Parses a CQL type text ("map<text, frozen<list<int>>>", "'com.example.MyType'", "address").
// Returns null and sets `error` on failure.
TypePtr parse_type(const std::string& text, const std::string& keyspace,
                   const TypeResolver* resolver, std::string* error);

} // namespace qorsim
