#pragma once

#include <string>

#include "framework/ClassInfo.h"
#include "framework/Ref.h"
#include "toolkit/NSSliderMBS.h"
#include "toolkit/NSTextViewMBS.h"

// The interval slider: milliseconds between two readings. Moving it shows the
// value in its label, keeps it in the preferences and sets the timer's period.
class MyNSSliderMBS : public NSSliderMBS {
 public:
  Ref<NSTextViewMBS> mylabel;

  void Event_Action() override;
  bool IsEventImplemented(const std::string& eventName) override;

  static void ctblinit();
  static const ClassInfo& Lookup();

  std::string ClassName() const override { return "MyNSSliderMBS"; }
};
