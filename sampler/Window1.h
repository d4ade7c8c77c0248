#pragma once

#include <string>

#include "framework/ClassInfo.h"
#include "framework/Ref.h"
#include "framework/Timer.h"
#include "framework/Window.h"

// The sampler's host window. Nobody sees it: it is there to own the repeating
// timer Timer1, whose every Action takes a statistics reading.
class Window1 : public Window {
 public:
  // Window events: the window's design values, and its one control.
  void Layout() override;
  void CreateControls() override;
  void CreateControls0();

  // The window's timer; the same object on every call.
  Ref<Timer> Timer1();
  // One tick of the sampler: a reading that raises the maxima.
  void Timer1_Action(Ref<Timer> sender);

  bool IsEventImplemented(const std::string& eventName) override;

  // The design-time property records of the window (22 entries) and of
  // Timer1 (3 entries).
  static const std::string& DesignRecord();
  static const std::string& Timer1DesignRecord();

  static void ctblinit();
  static const ClassInfo& Lookup();

  std::string ClassName() const override { return "Window1.Window1"; }
};

// The one host window, made with its timer on first use; later calls give
// the same window for as long as the framework keeps it open.
Ref<class Window1> Window1();
