/*
 * Handles a choice in the status menu according to the item's ID, and registers the class with its
 * Action event so the runtime delivers that event.
 */
#include "app/MyCocoamenuitem.h"

#include "app/App.h"
#include "app/Pref.h"
#include "framework/ClassRegistry.h"
#include "framework/Runtime.h"

void MyCocoamenuitem::Event_Action() {
  const int64_t id = ID;
  // Zeroing the maxima lets the next raise-mode reading lift each one back to the current value.
  if (id == 2) {
    App()->maxGPUCLK = 0;
    App()->maxTemp = 0;
    App()->maxGpuvramused = 0;
  } else if (id == 1) {
    Pref::save();
    Quit(0);
  }
}

bool MyCocoamenuitem::IsEventImplemented(const std::string& eventName) {
  return RuntimeIsEventHandled(*this, "MyCocoamenuitem", eventName, true);
}

void MyCocoamenuitem::ctblinit() {
  ClassRegistry::Shared().Register({"MyCocoamenuitem",
                                    "NSMenuItemMBS",
                                    {"Action"},
                                    [] { return Ref<Object>(NewObject<MyCocoamenuitem>()); },
                                    {}});
}

const ClassInfo& MyCocoamenuitem::Lookup() {
  ctblinit();
  return *ClassRegistry::Shared().Find("MyCocoamenuitem");
}
