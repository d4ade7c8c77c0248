#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "framework/ClassInfo.h"
#include "framework/Object.h"
#include "framework/RuntimeException.h"

// Builds the entries of a class's property table from its fields and setters,
// so a table cannot pair a name with a setter of the wrong type. The value's
// C++ type gives the property's type: int64_t Integer, bool Boolean, uint32_t
// Color, std::string String.

// The object as the class that declares the property; an object of another
// class raises instead of being written through the wrong type.
template <class C>
C& PropertyTarget(Object& object, const std::string& property) {
  C* target = dynamic_cast<C*>(&object);
  if (target == nullptr) {
    throw RuntimeException(object.ClassName() + " has no property " + property);
  }
  return *target;
}

template <class C, class T>
PropertyInfo MakeProperty(std::string name, std::function<void(C&, T)> set) {
  PropertyInfo info;
  info.name = name;
  auto apply = [name, set = std::move(set)](Object& object, auto value) {
    set(PropertyTarget<C>(object, name), std::move(value));
  };
  if constexpr (std::is_same_v<T, int64_t>) {
    info.type = PropertyType::Integer;
    info.setInteger = apply;
  } else if constexpr (std::is_same_v<T, bool>) {
    info.type = PropertyType::Boolean;
    info.setBoolean = apply;
  } else if constexpr (std::is_same_v<T, uint32_t>) {
    info.type = PropertyType::Color;
    info.setColor = apply;
  } else {
    static_assert(std::is_same_v<T, std::string>,
                  "a property is Integer, Boolean, Color or String");
    info.type = PropertyType::String;
    info.setString = apply;
  }
  return info;
}

// A property that is a plain field of the class.
template <class C, class T>
PropertyInfo FieldProperty(std::string name, T C::*field) {
  return MakeProperty<C, T>(std::move(name),
                            [field](C& object, T value) { object.*field = std::move(value); });
}

// A property whose setter does more than store the value.
template <class C, class T>
PropertyInfo SetterProperty(std::string name, void (C::*setter)(T)) {
  return MakeProperty<C, T>(std::move(name),
                            [setter](C& object, T value) { (object.*setter)(std::move(value)); });
}
