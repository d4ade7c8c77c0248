/*
 * Reacts to the interval slider by showing its value, storing it in the preferences and retiming
 * the sampler; also registers the class for its Action event.
 */
#include "app/MyNSSliderMBS.h"

#include "app/Pref.h"
#include "framework/ClassRegistry.h"
#include "framework/NilObjectException.h"
#include "framework/String.h"
#include "framework/Timer.h"
#include "sampler/Window1.h"

void MyNSSliderMBS::Event_Action() {
  // The label is attached in Ostrel's slider set-up; without it the event fails before anything is
  // saved.
  if (!mylabel) throw NilObjectException("The slider has no label");
  // A slider at 2500 gives the label "2500 mS", the file line "Settings=2500" and a timer period
  // of 2500 ms.
  mylabel->text = Str(intValue()) + " mS";
  Pref::Settings = Str(intValue());
  Pref::save();
  Ref<Timer> timer = Window1()->Timer1();
  timer->Period(intValue());
}

bool MyNSSliderMBS::IsEventImplemented(const std::string& eventName) {
  return RuntimeIsEventHandled(*this, "MyNSSliderMBS", eventName, true);
}

void MyNSSliderMBS::ctblinit() {
  ClassRegistry::Shared().Register({"MyNSSliderMBS",
                                    "NSSliderMBS",
                                    {"Action"},
                                    [] { return Ref<Object>(NewObject<MyNSSliderMBS>()); },
                                    {}});
}

const ClassInfo& MyNSSliderMBS::Lookup() {
  ctblinit();
  return *ClassRegistry::Shared().Find("MyNSSliderMBS");
}
