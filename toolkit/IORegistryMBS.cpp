/*
 * Keeps one registry in a function-local static and forwards statistics queries to it. A query
 * before InstallRegistry raises RuntimeException, and installing again replaces the registry.
 */
#include "toolkit/IORegistryMBS.h"

#include "framework/RuntimeException.h"

namespace {
std::shared_ptr<DeviceRegistry>& Installed() {
  static std::shared_ptr<DeviceRegistry> registry;
  return registry;
}
}  // namespace

Ref<Dictionary> IORegistryMBS::PerformanceStatistics(int64_t index) {
  if (!Installed()) throw RuntimeException("No device registry is installed");
  return Installed()->PerformanceStatistics(index);
}

void IORegistryMBS::InstallRegistry(std::shared_ptr<DeviceRegistry> registry) {
  Installed() = std::move(registry);
}

bool IORegistryMBS::HasRegistry() { return Installed() != nullptr; }
