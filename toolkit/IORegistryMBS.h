#pragma once

#include <cstdint>
#include <memory>

#include "framework/Dictionary.h"
#include "framework/Ref.h"
#include "toolkit/DeviceRegistry.h"

// The device registry's performance statistics, by GPU index.
class IORegistryMBS {
 public:
  // The statistics of the GPU at the index, or Nil when there is none.
  static Ref<Dictionary> PerformanceStatistics(int64_t index);

  // The registry asked; binding the plugin installs the system's own unless
  // one is installed already.
  static void InstallRegistry(std::shared_ptr<DeviceRegistry> registry);
  static bool HasRegistry();
};
