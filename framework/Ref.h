#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

#include "framework/NilObjectException.h"

// A counted reference. Access through a Nil reference raises
// NilObjectException instead of crashing, so a handler that meets an object
// that is not there ends the way the framework's other failures do.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  explicit Ref(std::shared_ptr<T> object) : object_(std::move(object)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : object_(other.Shared()) {}

  T* operator->() const { return &Deref(); }
  T& operator*() const { return Deref(); }

  bool IsNil() const { return object_ == nullptr; }
  explicit operator bool() const { return object_ != nullptr; }
  T* get() const { return object_.get(); }
  const std::shared_ptr<T>& Shared() const { return object_; }

  // The reference as a subclass, or Nil when the object is not one.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(std::dynamic_pointer_cast<U>(object_));
  }

  template <class U>
  friend bool operator==(const Ref& a, const Ref<U>& b) {
    return a.get() == b.get();
  }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.object_ == nullptr; }

 private:
  T& Deref() const {
    if (!object_) throw NilObjectException();
    return *object_;
  }

  std::shared_ptr<T> object_;
};

// A counted reference to an object that already lives in one.
template <class T>
Ref<T> RefTo(T& object) {
  return Ref<T>(std::static_pointer_cast<T>(object.shared_from_this()));
}

template <class T, class... Args>
Ref<T> NewObject(Args&&... args) {
  return Ref<T>(std::make_shared<T>(std::forward<Args>(args)...));
}
