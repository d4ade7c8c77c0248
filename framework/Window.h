#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/ClassInfo.h"
#include "framework/Control.h"
#include "framework/Object.h"
#include "framework/Ref.h"

// A window and the controls it owns. This framework draws no windows: a
// window's properties are kept for the program, and its controls (timers)
// work whether or not it would be visible.
class Window : public Object {
 public:
  // Design-time properties, at the values a window has before its record.
  int64_t Width = 600;
  int64_t Height = 400;
  int64_t MinimumWidth = 64;
  int64_t MinimumHeight = 64;
  int64_t MaximumWidth = 32000;
  int64_t MaximumHeight = 32000;
  int64_t Type = 0;  // Window.Types: 0 a document window
  std::string Title = "Untitled";
  bool HasCloseButton = true;
  bool HasMaximizeButton = true;
  bool HasMinimizeButton = true;
  bool HasFullScreenButton = false;
  bool Resizeable = true;
  bool Composite = false;
  int64_t MacProcID = 0;
  bool FullScreen = false;
  int64_t DefaultLocation = 0;  // Window.Locations: 0 the default place
  bool Visible = true;
  bool HasBackgroundColor = false;
  uint32_t BackgroundColor = 0x00FFFFFF;  // bytes ff ff ff 00: white
  bool MenuBarVisible = true;
  bool LiveResize = true;

  // Builds the window: raises CreateControls and then Layout, each only when
  // the class implements it, and then counts the window among the open ones.
  // A failure leaves the window out of that list. Main thread only
  // (ThreadAccessingUIException elsewhere).
  void Constructor();

  // The window's events, raised while it is constructed.
  virtual void CreateControls() {}
  virtual void Layout() {}

  // A new control of that class, made for this window.
  Ref<Control> New(const ClassInfo& controlClass);
  // Takes the control among its own under the name; names are unique.
  void AddControl(const std::string& name, Ref<Control> control);
  // The control of that name, or Nil.
  Ref<Control> ControlByName(const std::string& name) const;
  int64_t ControlCount() const { return static_cast<int64_t>(controls_.size()); }

  static std::vector<PropertyInfo> Properties();

  std::string ClassName() const override { return "Window"; }

 private:
  std::vector<Ref<Control>> controls_;
};

// The open window of the class of that name, or Nil when there is none.
Ref<Window> GetImplicitWindow(const std::string& className);
