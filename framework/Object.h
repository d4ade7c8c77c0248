#pragma once

#include <memory>
#include <string>

// Base of every framework object that the class registry knows by name.
// Objects live in counted references; one can hand out a reference to itself.
class Object : public std::enable_shared_from_this<Object> {
 public:
  virtual ~Object() = default;
  virtual std::string ClassName() const { return "Object"; }
  // Whether the object's class handles the named event; the framework raises
  // an event only where this answers true.
  virtual bool IsEventImplemented(const std::string& /*eventName*/) { return false; }
};
