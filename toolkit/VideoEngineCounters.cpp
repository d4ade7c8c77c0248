/*
 * Tracks per-client busy-time baselines across queries: BeginQuery clears the totals and the seen
 * marks, Add folds one client's four engine readings into the totals, and EndQuery drops clients
 * not seen and adds decoder and JPEG growth together.
 */
#include "toolkit/VideoEngineCounters.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace {

int64_t SaturatingAdd(int64_t a, int64_t b) {
  // Both are never negative here.
  return a > std::numeric_limits<int64_t>::max() - b ? std::numeric_limits<int64_t>::max() : a + b;
}

}  // namespace

void VideoEngineCounters::BeginQuery() {
  growth_ = {};
  for (Client& client : clients_) client.seen = false;
}

void VideoEngineCounters::Add(const DrmClientKey& key, const DrmFdinfo& info, bool countFromZero) {
  auto found = std::find_if(clients_.begin(), clients_.end(),
                            [&](const Client& client) { return client.key == key; });
  bool newClient = found == clients_.end();
  if (newClient) {
    // A new client starts with unknown baselines and unseen; it is marked seen just below.
    clients_.push_back({key, {}, false});
    found = clients_.end() - 1;
  }
  // A second fd of the same client in this query adds nothing.
  if (found->seen) return;
  found->seen = true;
  // Order matches the engines array and growth_: enc, enc_1, dec, jpeg.
  const EngineBusyTime* times[] = {&info.enc, &info.enc1, &info.dec, &info.jpeg};
  for (size_t i = 0; i < growth_.size(); ++i) {
    int64_t grown = Grow(found->engines[i], *times[i], newClient, countFromZero);
    growth_[i] = SaturatingAdd(growth_[i], grown);
  }
}

VideoEngineGrowth VideoEngineCounters::EndQuery() {
  std::erase_if(clients_, [](const Client& client) { return !client.seen; });
  return {growth_[0], growth_[1], SaturatingAdd(growth_[2], growth_[3])};
}

int64_t VideoEngineCounters::Grow(Engine& engine, const EngineBusyTime& time, bool newClient,
                                  bool countFromZero) {
  std::optional<int64_t> now = time.ns;
  // A line never listed and with no baseline yet reads as 0, so the baseline starts at zero.
  if (!time.listed && !engine.known) now = 0;
  // A garbled or vanished line leaves the baseline untouched and adds nothing.
  if (!now) return 0;
  // Example: a new client opened after the last query that reads 500 ns grows by 500; without
  // countFromZero it grows by 0.
  int64_t baseline = engine.known ? engine.last : (newClient && countFromZero ? 0 : *now);
  engine.known = true;
  engine.last = *now;
  // A drop, say from 900 to 400, grows by 0 while 400 becomes the baseline.
  return std::max<int64_t>(0, *now - baseline);
}
