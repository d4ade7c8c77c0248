#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/Ref.h"

class Object;

// The kinds a design-time property record can hold.
enum class PropertyType { Integer, Boolean, Color, String };

// One settable property of a class, as design-time records address it.
struct PropertyInfo {
  std::string name;
  PropertyType type;
  // Applies a value to an object; the value's alternative matches `type`.
  std::function<void(Object&, int64_t)> setInteger;
  std::function<void(Object&, bool)> setBoolean;
  std::function<void(Object&, uint32_t)> setColor;
  std::function<void(Object&, const std::string&)> setString;
};

// What the runtime knows of a class: its name, its base, the events it
// implements itself, how to make one, and the properties records may set.
struct ClassInfo {
  std::string name;
  std::string baseName;  // empty for a root class
  std::vector<std::string> events;
  std::function<Ref<Object>()> factory;
  std::vector<PropertyInfo> properties;

  bool Implements(const std::string& eventName) const;
  const PropertyInfo* FindProperty(const std::string& propertyName) const;
};
