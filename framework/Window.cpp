/*
 * Builds windows and keeps their controls. Constructor must run on the main thread; it raises
 * CreateControls and then Layout where the class implements them, and only then adds the window to
 * the shared WindowList, so a window whose events throw is never listed. New makes a control of a
 * given class through the runtime and attaches it without storing it. AddControl names, attaches
 * and stores a control, and ControlByName finds one by a linear scan. GetImplicitWindow looks up
 * an open window by class name.
 */
#include "framework/Window.h"

#include <utility>

#include "framework/MainThreadCheck.h"
#include "framework/PropertyBinding.h"
#include "framework/Runtime.h"
#include "framework/RuntimeException.h"
#include "framework/WindowList.h"

void Window::Constructor() {
  RequireMainThread("Window.Constructor");
  if (IsEventImplemented("CreateControls")) CreateControls();
  if (IsEventImplemented("Layout")) Layout();
  // Because it is added last, a window can be found through GetImplicitWindow only once its
  // controls and layout exist.
  WindowList::Shared().Add(RefTo(*this));
}

Ref<Control> Window::New(const ClassInfo& controlClass) {
  Ref<Control> control = RuntimeNewObject(controlClass).As<Control>();
  if (!control) throw RuntimeException(controlClass.name + " is not a control");
  control->AttachTo(RefTo(*this));
  return control;
}

void Window::AddControl(const std::string& name, Ref<Control> control) {
  // Checked before anything changes, so a duplicate name leaves both the control and the window as
  // they were.
  if (ControlByName(name)) throw RuntimeException("The window has a control named " + name);
  control->Name = name;
  control->AttachTo(RefTo(*this));
  controls_.push_back(std::move(control));
}

Ref<Control> Window::ControlByName(const std::string& name) const {
  for (const Ref<Control>& control : controls_) {
    if (control->Name == name) return control;
  }
  return nullptr;
}

std::vector<PropertyInfo> Window::Properties() {
  return {
      FieldProperty("Width", &Window::Width),
      FieldProperty("Height", &Window::Height),
      FieldProperty("MinimumWidth", &Window::MinimumWidth),
      FieldProperty("MinimumHeight", &Window::MinimumHeight),
      FieldProperty("MaximumWidth", &Window::MaximumWidth),
      FieldProperty("MaximumHeight", &Window::MaximumHeight),
      FieldProperty("Type", &Window::Type),
      FieldProperty("Title", &Window::Title),
      FieldProperty("HasCloseButton", &Window::HasCloseButton),
      FieldProperty("HasMaximizeButton", &Window::HasMaximizeButton),
      FieldProperty("HasMinimizeButton", &Window::HasMinimizeButton),
      FieldProperty("HasFullScreenButton", &Window::HasFullScreenButton),
      FieldProperty("Resizeable", &Window::Resizeable),
      FieldProperty("Composite", &Window::Composite),
      FieldProperty("MacProcID", &Window::MacProcID),
      FieldProperty("FullScreen", &Window::FullScreen),
      FieldProperty("DefaultLocation", &Window::DefaultLocation),
      FieldProperty("Visible", &Window::Visible),
      FieldProperty("HasBackgroundColor", &Window::HasBackgroundColor),
      FieldProperty("BackgroundColor", &Window::BackgroundColor),
      FieldProperty("MenuBarVisible", &Window::MenuBarVisible),
      FieldProperty("LiveResize", &Window::LiveResize),
  };
}

Ref<Window> GetImplicitWindow(const std::string& className) {
  return WindowList::Shared().FindByClass(className);
}
