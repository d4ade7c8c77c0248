#include "app/MyCocoamenuitem.h"

#include "framework/ClassRegistry.h"

void MyCocoamenuitem::Event_Action() {}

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
