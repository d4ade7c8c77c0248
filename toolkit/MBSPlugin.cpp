#include "toolkit/MBSPlugin.h"

#include <string>

#include "framework/RuntimeException.h"

namespace {
bool bound = false;
}

const std::vector<Initializer>& PluginInitializers() {
  static const std::vector<Initializer> initializers = {{"MBS.__Init", [] {
                                                           bound = false;
                                                           RuntimeRegisterPlugin("MBS",
                                                                                 &MBSPluginEntry);
                                                         }}};
  return initializers;
}

void MBSPluginEntry() { bound = true; }

void RequirePluginBound(const char* what) {
  if (!bound) throw RuntimeException(std::string(what) + " is used before the plugins are bound");
}
