/*
 * Sets up the sampler's host window: a Window1 that owns one repeating timer whose Action takes a
 * statistics reading. The free function Window1 returns the open instance, or makes one through
 * the class registry and runs Constructor, which raises CreateControls and Layout. CreateControls0
 * builds Timer1, adds it under its name, applies its design record and then attaches the Action
 * handler; Layout applies the window's own record. Lookup calls ctblinit, which registers the
 * class, every time before finding it.
 */
#include "sampler/Window1.h"

#include <memory>

#include "app/App.h"
#include "app/StatisticsReading.h"
#include "framework/ClassRegistry.h"
#include "framework/PropertyRecordBuilder.h"
#include "framework/Runtime.h"
#include "framework/SetProperties.h"
#include "sampler/wrapper_Timer1.h"

Ref<class Window1> Window1() {
  // The name must equal ClassName(), because WindowList matches on ClassName().
  Ref<class Window1> open = GetImplicitWindow("Window1.Window1").As<class Window1>();
  if (open) return open;
  Ref<class Window1> created = RuntimeNewObject(Window1::Lookup()).As<class Window1>();
  // Until Constructor succeeds, the window is not in WindowList, so if it fails here, the next
  // call builds another window.
  created->Constructor();
  return created;
}

void Window1::Layout() { SetProperties(*this, DesignRecord()); }

void Window1::CreateControls() { CreateControls0(); }

void Window1::CreateControls0() {
  Ref<Control> timer = New(wrapper_Timer1::Lookup());
  timer->Constructor();
  AddControl("Timer1", timer);
  // With RunMode Multiple, Period 2000 and Enabled true all applied, the timer fires every 2000
  // ms.
  SetProperties(*ControlByName("Timer1").As<Timer>(), Timer1DesignRecord());
  // The window owns the timer, so the handler must not own the window.
  std::weak_ptr<class Window1> window = RefTo(*this).Shared();
  RuntimeAddEventHandler(ControlByName("Timer1").As<Timer>(), "Action",
                         [window](const Ref<Object>& sender) {
                           // Once the window is gone, the lock yields nothing and the tick is
                           // dropped rather than reaching a destroyed window.
                           if (auto host = window.lock()) host->Timer1_Action(sender.As<Timer>());
                         });
}

Ref<Timer> Window1::Timer1() { return ControlByName("Timer1").As<Timer>(); }

void Window1::Timer1_Action(Ref<Timer> /*sender*/) {
  // ReadingMode::Raise is passed so that each tick's reading can raise the stored maxima.
  TakeStatisticsReading(*App(), ReadingMode::Raise);
}

bool Window1::IsEventImplemented(const std::string& eventName) {
  // The answer decides whether Constructor raises CreateControls and Layout for this class.
  return RuntimeIsEventHandled(*this, "Window1.Window1", eventName, true);
}

const std::string& Window1::DesignRecord() {
  // Built once, on the first call. It matches the Window defaults except for Width, Height, Title,
  // the close, maximize and minimize buttons, Resizeable and Visible.
  static const std::string record = PropertyRecordBuilder()
                                        .Integer("Width", 180)
                                        .Integer("Height", 22)
                                        .Integer("MinimumWidth", 64)
                                        .Integer("MinimumHeight", 64)
                                        .Integer("MaximumWidth", 32000)
                                        .Integer("MaximumHeight", 32000)
                                        .Integer("Type", 0)
                                        .String("Title", "Ostrel V0.9")
                                        .Boolean("HasCloseButton", false)
                                        .Boolean("HasMaximizeButton", false)
                                        .Boolean("HasMinimizeButton", false)
                                        .Boolean("HasFullScreenButton", false)
                                        .Boolean("Resizeable", false)
                                        .Boolean("Composite", false)
                                        .Integer("MacProcID", 0)
                                        .Boolean("FullScreen", false)
                                        .Integer("DefaultLocation", 0)
                                        .Boolean("Visible", false)
                                        .Boolean("HasBackgroundColor", false)
                                        .Color("BackgroundColor", 0x00FFFFFF)  // ff ff ff 00
                                        .Boolean("MenuBarVisible", true)
                                        .Boolean("LiveResize", true)
                                        .Record();
  return record;
}

const std::string& Window1::Timer1DesignRecord() {
  static const std::string record = PropertyRecordBuilder()
                                        .Integer("RunMode", Timer::Multiple)
                                        .Integer("Period", 2000)
                                        .Boolean("Enabled", true)
                                        .Record();
  return record;
}

void Window1::ctblinit() {
  // Lists CreateControls and Layout as events of the class and supplies a factory that makes a new
  // Window1.
  ClassRegistry::Shared().Register({"Window1.Window1",
                                    "Window",
                                    {"CreateControls", "Layout"},
                                    [] { return Ref<Object>(NewObject<class Window1>()); },
                                    {}});
}

const ClassInfo& Window1::Lookup() {
  ctblinit();
  // Find's result is dereferenced without a check, which relies on the registration done just
  // above.
  return *ClassRegistry::Shared().Find("Window1.Window1");
}
