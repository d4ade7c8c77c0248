/*
 * Appends each entry as its name, a blank, then the value bytes lowest first, the form
 * ReadPropertyRecord parses; every method returns the builder so entries can be chained.
 */
#include "framework/PropertyRecordBuilder.h"

PropertyRecordBuilder& PropertyRecordBuilder::Integer(std::string_view name, int64_t value) {
  Name(name);
  // Two's complement bits: -1 becomes eight ff bytes.
  LittleEndian(static_cast<uint64_t>(value), 8);
  return *this;
}

PropertyRecordBuilder& PropertyRecordBuilder::Boolean(std::string_view name, bool value) {
  Name(name);
  LittleEndian(value ? 1 : 0, 1);
  return *this;
}

PropertyRecordBuilder& PropertyRecordBuilder::Color(std::string_view name, uint32_t value) {
  Name(name);
  LittleEndian(value, 4);
  return *this;
}

PropertyRecordBuilder& PropertyRecordBuilder::String(std::string_view name, std::string_view text) {
  Name(name);
  LittleEndian(text.size(), 4);
  record_ += text;
  return *this;
}

void PropertyRecordBuilder::Name(std::string_view name) {
  // The reader splits at the first blank, so a name holding a blank is read back cut short.
  record_ += name;
  record_ += ' ';
}

void PropertyRecordBuilder::LittleEndian(uint64_t value, size_t width) {
  for (size_t i = 0; i < width; ++i) record_ += static_cast<char>((value >> (8 * i)) & 0xff);
}
