#pragma once

#include <cstdio>
#include <string>

// The text with every byte that is not plain printable ASCII written as
// {XX} in hex, for names of table cases that stay readable and unique.
inline std::string PrintableText(const std::string& text) {
  std::string printable;
  for (const char byte : text) {
    const auto code = static_cast<unsigned char>(byte);
    if (code >= 0x20 && code < 0x7F && byte != '\\' && byte != ';' && byte != '[' && byte != ']' &&
        byte != '#' && byte != '"' && byte != '{') {
      printable += byte;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "{%02X}", code);
      printable += hex;
    }
  }
  return printable;
}
