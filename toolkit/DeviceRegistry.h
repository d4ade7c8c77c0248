#pragma once

#include <cstdint>

#include "framework/Dictionary.h"
#include "framework/Ref.h"

// Where performance statistics come from: the dictionary of the GPU at an
// index, or Nil when there is no GPU there.
class DeviceRegistry {
 public:
  virtual ~DeviceRegistry() = default;
  virtual Ref<Dictionary> PerformanceStatistics(int64_t index) = 0;
};
