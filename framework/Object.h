#pragma once

#include <string>

// Base of every framework object that the class registry knows by name.
class Object {
 public:
  virtual ~Object() = default;
  virtual std::string ClassName() const { return "Object"; }
  // Whether the object's class handles the named event; the framework raises
  // an event only where this answers true.
  virtual bool IsEventImplemented(const std::string& /*eventName*/) { return false; }
};
