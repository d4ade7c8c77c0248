#pragma once

#include <memory>
#include <string>

#include "framework/Object.h"
#include "framework/Ref.h"

class Window;

// A control on a window. The window owns its controls; a control only points
// back at its window, so the two never keep each other alive.
class Control : public Object {
 public:
  // The name the window knows the control by.
  std::string Name;

  // Runs once the control has been made for its window; nothing more to do
  // for the controls the framework offers.
  void Constructor() {}

  // The window the control belongs to, or Nil when that window is gone.
  Ref<class Window> Window() const;
  // Called by the window that takes the control.
  void AttachTo(const Ref<class Window>& window);

  std::string ClassName() const override { return "Control"; }

 private:
  std::weak_ptr<class Window> window_;
};
