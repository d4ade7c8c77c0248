/*
 * Resolves the object's class through the runtime's registry, reads the whole record against that
 * class's property table, and only then calls each property's typed setter in the record's order.
 */
#include "framework/SetProperties.h"

#include <string>
#include <variant>

#include "framework/ClassRegistry.h"
#include "framework/PropertyRecord.h"
#include "framework/Runtime.h"

namespace {

// Picks the setter that matches the property's declared type and reads the same type from the
// entry's value.
void Apply(Object& object, const PropertyRecordEntry& entry) {
  const PropertyInfo& property = *entry.property;
  switch (property.type) {
    case PropertyType::Integer:
      property.setInteger(object, std::get<int64_t>(entry.value));
      break;
    case PropertyType::Boolean:
      property.setBoolean(object, std::get<bool>(entry.value));
      break;
    case PropertyType::Color:
      property.setColor(object, std::get<uint32_t>(entry.value));
      break;
    case PropertyType::String:
      property.setString(object, std::get<std::string>(entry.value));
      break;
  }
}

}  // namespace

void SetProperties(Object& object, std::string_view record) {
  // An unregistered class name raises RuntimeException here, before the record is read or any
  // property is set.
  const std::string className = RuntimeLookupClass(object.ClassName()).name;
  const ClassRegistry& registry = ClassRegistry::Shared();
  std::vector<PropertyRecordEntry> entries = ReadPropertyRecord(
      record, [&](const std::string& name) { return registry.FindProperty(className, name); });
  // Runs only once ReadPropertyRecord has returned, so a record that fails to read leaves the
  // object untouched.
  for (const PropertyRecordEntry& entry : entries) Apply(object, entry);
}
