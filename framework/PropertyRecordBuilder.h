#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Writes a design-time property record, entry by entry, in the form that
// ReadPropertyRecord reads: the name, one blank, the value in its type's width.
class PropertyRecordBuilder {
 public:
  PropertyRecordBuilder& Integer(std::string_view name, int64_t value);
  PropertyRecordBuilder& Boolean(std::string_view name, bool value);
  // The colour's four bytes, lowest first: 0x00FFFFFF gives ff ff ff 00.
  PropertyRecordBuilder& Color(std::string_view name, uint32_t value);
  PropertyRecordBuilder& String(std::string_view name, std::string_view text);

  const std::string& Record() const { return record_; }

 private:
  void Name(std::string_view name);
  void LittleEndian(uint64_t value, size_t width);

  std::string record_;
};
