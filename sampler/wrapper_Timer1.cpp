/*
 * Registers the class "Window1._wrapper_Timer1" under "Timer" with a factory that makes new
 * instances; Lookup calls ctblinit first and then returns that name's registry entry.
 */
#include "sampler/wrapper_Timer1.h"

#include "framework/ClassRegistry.h"

void wrapper_Timer1::ctblinit() {
  ClassRegistry::Shared().Register({"Window1._wrapper_Timer1",
                                    "Timer",
                                    {},
                                    [] { return Ref<Object>(NewObject<wrapper_Timer1>()); },
                                    {}});
}

const ClassInfo& wrapper_Timer1::Lookup() {
  ctblinit();
  return *ClassRegistry::Shared().Find("Window1._wrapper_Timer1");
}
