// Helpers shared by the simulator's tests.
#pragma once

#include <cctype>
#include <string>

#include "bytes.hpp"

namespace qorsim_test {

// "84 00 0005" -> bytes; spaces are ignored, so examples can follow the documents' layout.
inline qorsim::Bytes unhex(const std::string& text) {
  std::string digits;
  for (char c : text) {
    if (!std::isspace(static_cast<unsigned char>(c))) digits.push_back(c);
  }
  qorsim::Bytes out;
  for (size_t i = 0; i + 1 < digits.size(); i += 2) {
    out.push_back(static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  }
  return out;
}

// ASCII text as hex, for readable expectations: text_hex("ks") == "6b73".
inline std::string text_hex(const std::string& s) {
  return qorsim::hex(s);
}

} // namespace qorsim_test
