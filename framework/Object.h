#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/Ref.h"
#include "framework/RuntimeException.h"

class Object;

// A handler attached to an object's event while the program runs; it is given
// the object that raised the event.
using EventHandler = std::function<void(const Ref<Object>& sender)>;

// Base of every framework object that the class registry knows by name.
// Objects live in counted references; one can hand out a reference to itself.
class Object : public std::enable_shared_from_this<Object> {
 public:
  virtual ~Object() = default;
  virtual std::string ClassName() const { return "Object"; }
  // Whether the object's class handles the named event; the framework raises
  // an event only where this answers true.
  virtual bool IsEventImplemented(const std::string& /*eventName*/) { return false; }
  // Attaches a handler to one of the object's events. Classes that offer
  // events for attaching override this; the others have none to offer.
  virtual void AddEventHandler(const std::string& eventName, EventHandler /*handler*/) {
    throw RuntimeException(ClassName() + " has no event " + eventName + " to attach a handler to");
  }
};
