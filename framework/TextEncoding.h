#pragma once

#include <string>
#include <string_view>

#include "framework/Object.h"
#include "framework/Ref.h"

// A character encoding that bytes can be read as. Text inside the framework
// is always UTF-8, and UTF-8 is the one encoding it knows (Encodings), so
// decoding turns bytes into well-formed UTF-8 text.
class TextEncoding : public Object {
 public:
  explicit TextEncoding(std::string internetName) : internetName_(std::move(internetName)) {}

  const std::string& InternetName() const { return internetName_; }

  // The bytes read as this encoding, as well-formed UTF-8. Each byte that
  // starts no well-formed character becomes U+FFFD, the replacement
  // character, and decoding goes on with the next byte; nothing is dropped
  // and nothing fails. A NUL byte is the character U+0000 and is kept.
  std::string Decode(std::string_view bytes) const;

  std::string ClassName() const override { return "TextEncoding"; }

 private:
  std::string internetName_;
};

// The text in the encoding: as the framework's text is UTF-8, converting to
// UTF-8 gives well-formed UTF-8, with the replacements that Decode makes.
// Converting to Nil raises NilObjectException.
std::string ConvertEncoding(const std::string& text, const Ref<TextEncoding>& encoding);
