/*
 * Linear, exact-match lookups in one class's own tables. Bases are not searched here, and a
 * missing name gives false or null.
 */
#include "framework/ClassInfo.h"

#include <algorithm>

bool ClassInfo::Implements(const std::string& eventName) const {
  return std::find(events.begin(), events.end(), eventName) != events.end();
}

const PropertyInfo* ClassInfo::FindProperty(const std::string& propertyName) const {
  for (const PropertyInfo& property : properties) {
    if (property.name == propertyName) return &property;
  }
  return nullptr;
}
