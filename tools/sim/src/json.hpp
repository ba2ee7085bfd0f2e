// A small JSON reader for the control channel's request bodies. Bad input gives an error text,
// never an exception or a crash; nesting is limited.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qorsim {

struct Json {
  enum Type { kNull, kBool, kNumber, kString, kArray, kObject } type = kNull;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<Json> items;
  std::vector<std::pair<std::string, Json>> members;

  const Json* get(const std::string& key) const; // null when absent or not an object
  bool is_null() const { return type == kNull; }
  // Typed reads of members that refuse a wrong type are in control_bodies.hpp.
};

// Parses a whole document; nullopt with `error` set on any fault.
std::optional<Json> parse_json(const std::string& text, std::string* error);

} // namespace qorsim
