/*
 * Keeps one process-wide table of class descriptions by name. Each description is held through
 * unique_ptr, so the references Register returns stay valid as the map grows. Lookups that involve
 * inheritance follow baseName from class to base until a name is not registered; an empty baseName
 * ends the walk that way.
 */
#include "framework/ClassRegistry.h"

#include "framework/Object.h"

ClassRegistry& ClassRegistry::Shared() {
  static ClassRegistry registry;
  return registry;
}

const ClassInfo& ClassRegistry::Register(ClassInfo info) {
  auto found = classes_.find(info.name);
  // A duplicate keeps the first description, and the new one is discarded.
  if (found != classes_.end()) return *found->second;
  std::string name = info.name;
  auto& slot = classes_[name];
  slot = std::make_unique<ClassInfo>(std::move(info));
  return *slot;
}

const ClassInfo* ClassRegistry::Find(const std::string& name) const {
  auto found = classes_.find(name);
  return found == classes_.end() ? nullptr : found->second.get();
}

bool ClassRegistry::InheritsFrom(const std::string& name, const std::string& ancestor) const {
  // The class itself counts, so InheritsFrom("X", "X") is true whenever X is registered.
  for (const ClassInfo* info = Find(name); info != nullptr; info = Find(info->baseName)) {
    if (info->name == ancestor) return true;
  }
  return false;
}

const PropertyInfo* ClassRegistry::FindProperty(const std::string& className,
                                                const std::string& propertyName) const {
  for (const ClassInfo* info = Find(className); info != nullptr; info = Find(info->baseName)) {
    // The nearest class's property wins over a base's property of the same name.
    if (const PropertyInfo* property = info->FindProperty(propertyName)) return property;
  }
  return nullptr;
}

bool RuntimeIsEventHandled(const Object& /*object*/, const std::string& className,
                           const std::string& eventName, bool ownClass) {
  const ClassRegistry& registry = ClassRegistry::Shared();
  for (const ClassInfo* info = registry.Find(className); info != nullptr;
       info = registry.Find(info->baseName)) {
    if (info->Implements(eventName)) return true;
    // With ownClass, only the named class's own events are consulted.
    if (ownClass) break;
  }
  return false;
}
