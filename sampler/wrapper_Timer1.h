#pragma once

#include <string>

#include "framework/ClassInfo.h"
#include "framework/Timer.h"

// The class of Window1's control Timer1: a Timer as placed on that window.
// It adds nothing; its Action is bound to Window1's Timer1_Action when the
// window creates it.
class wrapper_Timer1 : public Timer {
 public:
  static void ctblinit();
  static const ClassInfo& Lookup();

  std::string ClassName() const override { return "Window1._wrapper_Timer1"; }
};
