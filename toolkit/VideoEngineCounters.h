#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <vector>

#include "toolkit/FdinfoParser.h"

// Nanoseconds of busy time a GPU's video engines gained between two queries,
// over all of its DRM clients.
struct VideoEngineGrowth {
  int64_t enc = 0;         // drm-engine-enc
  int64_t enc1 = 0;        // drm-engine-enc_1
  int64_t decAndJpeg = 0;  // drm-engine-dec plus drm-engine-jpeg
};

// Which open of the device a reading belongs to. The drm-client-id names one
// open of the device, shared by its duplicated and inherited fds, so a file
// that several fds (or processes) hold counts once. Without an id the fd in
// its process stands for the client.
struct DrmClientKey {
  bool hasId = false;
  uint64_t id = 0;
  int pid = 0;
  int fd = 0;
  friend auto operator<=>(const DrmClientKey&, const DrmClientKey&) = default;
};

// The per-client baselines behind a GPU's engine counters. A query hands in
// each client's fdinfo between BeginQuery and EndQuery; EndQuery answers the
// growth since the previous query, never negative:
// - a client seen before grows by what its counters gained; a counter that
//   went down (cannot happen for one client, but a reused fd could look like
//   it) grows by 0 and becomes the new baseline;
// - a client seen for the first time counts 0 and sets its baseline, unless
//   it was opened after the previous query (countFromZero), when all of its
//   busy time is growth;
// - a client not handed in is forgotten: the busy time it gained between its
//   last reading and its end cannot be read any more and counts nothing;
// - an engine line that is garbled, or missing after it was there, gives no
//   value this time and keeps the baseline; a line missing from the start
//   counts as 0, as drivers leave out engines a client has not used.
class VideoEngineCounters {
 public:
  void BeginQuery();
  // Another fd of a client already handed in this query is passed over.
  void Add(const DrmClientKey& key, const DrmFdinfo& info, bool countFromZero);
  VideoEngineGrowth EndQuery();

 private:
  struct Engine {
    bool known = false;
    int64_t last = 0;
  };
  struct Client {
    DrmClientKey key;
    std::array<Engine, 4> engines;  // enc, enc_1, dec, jpeg
    bool seen = false;
  };

  static int64_t Grow(Engine& engine, const EngineBusyTime& time, bool newClient,
                      bool countFromZero);

  std::vector<Client> clients_;
  std::array<int64_t, 4> growth_{};
};
