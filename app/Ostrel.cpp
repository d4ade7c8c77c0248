/*
 * Constructs the application object and registers its class, with parent Application and the Open
 * and Close events it handles; Lookup registers before it finds.
 */
#include "app/Ostrel.h"

#include "framework/ClassRegistry.h"

Ostrel::Ostrel() { gpu_count = 0; }

void Ostrel::Constructor() {}

bool Ostrel::IsEventImplemented(const std::string& eventName) {
  return RuntimeIsEventHandled(*this, "Ostrel", eventName, true);
}

void Ostrel::ctblinit() {
  ClassRegistry::Shared().Register({"Ostrel",
                                    "Application",
                                    {"Open", "Close"},
                                    [] { return Ref<Object>(NewObject<Ostrel>()); },
                                    {}});
}

const ClassInfo& Ostrel::Lookup() {
  ctblinit();
  return *ClassRegistry::Shared().Find("Ostrel");
}
