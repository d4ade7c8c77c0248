#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "framework/ClassInfo.h"

// One entry of a design-time property record: the property it names and the
// value it carries, in the alternative that the property's type gives.
struct PropertyRecordEntry {
  const PropertyInfo* property = nullptr;
  std::variant<int64_t, bool, uint32_t, std::string> value;
};

// Finds the property of that name, or null when the target has none.
using PropertyLookup = std::function<const PropertyInfo*(const std::string& name)>;

// Reads a design-time property record: entries back to back, each the
// property's name, one blank, then the value in its type's width (Integer 8
// bytes signed little-endian, Boolean 1 byte 0 or 1, Color 4 bytes
// little-endian, String a 32-bit little-endian byte count and the bytes). The
// lookup gives each name's type. A name it does not know, a Boolean other
// than 0 or 1, or a record that ends inside an entry raises RuntimeException;
// nothing is read beyond the record's end. Touches nothing but its arguments.
std::vector<PropertyRecordEntry> ReadPropertyRecord(std::string_view record,
                                                    const PropertyLookup& lookup);
