#pragma once

#include <cstdint>
#include <map>

#include "toolkit/DeviceRegistry.h"

// A registry whose GPUs a test sets up by hand. Each query answers a fresh
// copy of the dictionary, as the real registry does, and is counted.
class InMemoryRegistry : public DeviceRegistry {
 public:
  Ref<Dictionary> PerformanceStatistics(int64_t index) override;

  // Puts a GPU at the index, or replaces its statistics.
  void Set(int64_t index, const Dictionary& statistics) { gpus_[index] = statistics; }
  void Remove(int64_t index) { gpus_.erase(index); }
  int QueriesFor(int64_t index) const;

 private:
  std::map<int64_t, Dictionary> gpus_;
  std::map<int64_t, int> queries_;
};
