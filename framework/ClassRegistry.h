#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "framework/ClassInfo.h"

// The runtime's table of classes. Each class is registered once; a second
// registration under the same name is ignored, so a class's ctblinit may run
// from the initialiser list and again from its Lookup.
class ClassRegistry {
 public:
  static ClassRegistry& Shared();

  // Registers the class unless one of that name is already known; returns
  // the registered description either way.
  const ClassInfo& Register(ClassInfo info);
  const ClassInfo* Find(const std::string& name) const;
  bool IsRegistered(const std::string& name) const { return Find(name) != nullptr; }
  // The class and its bases, nearest first, stopping at an unknown base.
  bool InheritsFrom(const std::string& name, const std::string& ancestor) const;
  // The property of that name in the class's table or its bases' tables,
  // nearest first; null when none of them has it.
  const PropertyInfo* FindProperty(const std::string& className,
                                   const std::string& propertyName) const;
  void Clear() { classes_.clear(); }

 private:
  std::unordered_map<std::string, std::unique_ptr<ClassInfo>> classes_;
};

// Whether the named class of the program implements the event. With ownClass
// true only the class's own table counts; otherwise its bases' tables do too.
bool RuntimeIsEventHandled(const Object& object, const std::string& className,
                           const std::string& eventName, bool ownClass);
