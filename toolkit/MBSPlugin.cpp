/*
 * The initializer clears the bound flag, resets the status bar and registers MBSPluginEntry with
 * the runtime. The entry registers the wrapper classes by name and base, installs an
 * AmdgpuRegistry over /sys and /proc when no registry is present, and then sets the flag that
 * RequirePluginBound checks.
 */
#include "toolkit/MBSPlugin.h"

#include <string>

#include "framework/ClassRegistry.h"
#include "framework/RuntimeException.h"
#include "toolkit/AmdgpuRegistry.h"
#include "toolkit/IORegistryMBS.h"
#include "toolkit/StatusBar.h"

namespace {

bool bound = false;

void RegisterWrapperClasses() {
  ClassRegistry& registry = ClassRegistry::Shared();
  // Each pair is a class name and its base, and every base is listed before the classes derived
  // from it.
  const std::pair<const char*, const char*> classes[] = {
      {"NSResponderMBS", "Object"},  {"NSViewMBS", "NSResponderMBS"},
      {"NSControlMBS", "NSViewMBS"}, {"NSSliderMBS", "NSControlMBS"},
      {"NSTextMBS", "NSViewMBS"},    {"NSTextViewMBS", "NSTextMBS"},
      {"NSColorMBS", "Object"},      {"NSMenuMBS", "Object"},
      {"NSMenuItemMBS", "Object"},   {"NSStatusItemMBS", "Object"},
      {"NSPopoverMBS", "Object"},    {"IORegistryMBS", "Object"},
  };
  for (const auto& [name, base] : classes) registry.Register({name, base, {}, nullptr, {}});
}

}  // namespace

const std::vector<Initializer>& PluginInitializers() {
  static const std::vector<Initializer> initializers = {{"MBS.__Init", [] {
                                                           // Cleared so that a rerun of the initializers leaves
                                                           // the wrapper classes unusable until the entry runs
                                                           // again.
                                                           bound = false;
                                                           StatusBar::Shared().Reset();
                                                           RuntimeRegisterPlugin("MBS",
                                                                                 &MBSPluginEntry);
                                                         }}};
  return initializers;
}

void MBSPluginEntry() {
  RegisterWrapperClasses();
  // The system's GPUs, unless a test has put its own registry in place.
  if (!IORegistryMBS::HasRegistry()) {
    IORegistryMBS::InstallRegistry(std::make_shared<AmdgpuRegistry>("/sys", "/proc"));
  }
  // Set last, so a throw while registering or installing leaves the plugin unbound.
  bound = true;
}

void RequirePluginBound(const char* what) {
  if (!bound) throw RuntimeException(std::string(what) + " is used before the plugins are bound");
}
