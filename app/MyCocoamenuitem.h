#pragma once

#include <cstdint>
#include <string>

#include "framework/ClassInfo.h"
#include "toolkit/NSMenuItemMBS.h"

// A line of the status menu that knows what choosing it does, by its ID:
// 1 "Quit", 2 the maxima line, 10 the slider line.
class MyCocoamenuitem : public NSMenuItemMBS {
 public:
  int64_t ID = 0;

  void Event_Action() override;
  bool IsEventImplemented(const std::string& eventName) override;

  static void ctblinit();
  static const ClassInfo& Lookup();

  std::string ClassName() const override { return "MyCocoamenuitem"; }
};
