/*
 * Counts each query per index before the lookup, so queries for absent GPUs count too. A hit
 * returns a new Dictionary copy.
 */
#include "toolkit/InMemoryRegistry.h"

Ref<Dictionary> InMemoryRegistry::PerformanceStatistics(int64_t index) {
  ++queries_[index];
  auto found = gpus_.find(index);
  if (found == gpus_.end()) return nullptr;
  return NewObject<Dictionary>(found->second);
}

int InMemoryRegistry::QueriesFor(int64_t index) const {
  auto found = queries_.find(index);
  return found == queries_.end() ? 0 : found->second;
}
