// A design-time property record with any bytes in it, read against the
// properties of the sampler's host window and timer. A record it refuses
// raises RuntimeException; one it reads must be written back byte for byte.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "framework/ClassInfo.h"
#include "framework/PropertyRecord.h"
#include "framework/PropertyRecordBuilder.h"
#include "framework/RuntimeException.h"

namespace {

// The table is built once, on the first call, and kept, so the pointers Lookup hands out stay
// valid across every run of the fuzzer.
const std::vector<PropertyInfo>& Properties() {
  static const std::vector<PropertyInfo> properties = [] {
    std::vector<PropertyInfo> list;
    auto add = [&](const char* name, PropertyType type) {
      PropertyInfo info;
      info.name = name;
      info.type = type;
      list.push_back(info);
    };
    for (const char* name : {"Width", "Height", "Type", "RunMode", "Period", "MacProcID"})
      add(name, PropertyType::Integer);
    for (const char* name : {"Visible", "Enabled", "Resizeable", "HasCloseButton"})
      add(name, PropertyType::Boolean);
    add("BackgroundColor", PropertyType::Color);
    add("Title", PropertyType::String);
    return list;
  }();
  return properties;
}

// A linear search by exact name, giving nullptr for any name not in the table.
const PropertyInfo* Lookup(const std::string& name) {
  for (const PropertyInfo& property : Properties()) {
    if (property.name == name) return &property;
  }
  return nullptr;
}

// Writes the entries back through the builder in their read order. Each std::get takes the
// alternative that matches the property's type and throws std::bad_variant_access if the entry
// holds another.
std::string Rebuilt(const std::vector<PropertyRecordEntry>& entries) {
  PropertyRecordBuilder builder;
  for (const PropertyRecordEntry& entry : entries) {
    const std::string& name = entry.property->name;
    switch (entry.property->type) {
      case PropertyType::Integer:
        builder.Integer(name, std::get<int64_t>(entry.value));
        break;
      case PropertyType::Boolean:
        builder.Boolean(name, std::get<bool>(entry.value));
        break;
      case PropertyType::Color:
        builder.Color(name, std::get<uint32_t>(entry.value));
        break;
      case PropertyType::String:
        builder.String(name, std::get<std::string>(entry.value));
        break;
    }
  }
  return builder.Record();
}

}  // namespace

// Only RuntimeException counts as a refused record; no other exception is caught here.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view record(reinterpret_cast<const char*>(data), size);
  std::vector<PropertyRecordEntry> entries;
  try {
    entries = ReadPropertyRecord(record, &Lookup);
  } catch (const RuntimeException&) {
    return 0;
  }
  // A record that reads must rebuild byte for byte, so only records already in the builder's exact
  // layout pass.
  if (Rebuilt(entries) != record) std::abort();
  return 0;
}
