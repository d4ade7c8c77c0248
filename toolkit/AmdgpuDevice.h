#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "framework/FileDescriptor.h"
#include "toolkit/DrmClientScanner.h"
#include "toolkit/SmallFile.h"
#include "toolkit/VideoEngineCounters.h"

// What one query of a GPU reports.
struct AmdgpuReadings {
  int64_t load = 0;  // percent
  int64_t coreClockMhz = 0;
  int64_t memoryClockMhz = 0;
  int64_t temperatureC = 0;
  int64_t vramUsedBytes = 0;
  int64_t fanRpm = 0;
  VideoEngineGrowth engines;  // nanoseconds since the previous query
};

// One amdgpu GPU found in sysfs: its device folder D (and the amdgpu hwmon
// folder H below it) held open, the files to read resolved once, and what a
// query needs from the queries before it (last temperature and video memory,
// the engine counters' baselines).
//
// A value file that is absent, or whose read fails (EBUSY, EACCES, EINVAL,
// EOPNOTSUPP, ENODATA, EIO, EISDIR, ...), or that holds anything but the
// number expected, gives no value this time: 0 for the load, a clock and the
// fan; the last value read for the temperature and the video memory in use
// (0 before any), since those are levels that a failed read does not change.
//
// A GPU that runtime power management has put to sleep is not woken: while
// power/runtime_status says "suspended" (or "suspending", on its way there),
// none of its attribute files but vendor, uevent, power/runtime_status and
// hwmon's name are opened, and the query reports load, clocks, fan and engine
// counters 0 and the last temperature and video memory read. The engine
// baselines are kept meanwhile: a sleeping GPU runs nothing, so the first
// query after it wakes counts what its clients did since it woke.
class AmdgpuDevice {
 public:
  enum class Power { Active, Suspended, Gone };

  // `device` and `hwmon` are directories opened with O_PATH; hwmon may be closed.
  AmdgpuDevice(std::string slot, int card, FileDescriptor device, FileDescriptor hwmon);

  const std::string& Slot() const { return slot_; }
  int Card() const { return card_; }

  // From power/runtime_status; Gone when the device's files have disappeared.
  Power ReadPower();
  AmdgpuReadings ReadActive(DrmClientScanner& clients);
  AmdgpuReadings ReadSuspended() const;

  // A file that was there at an earlier read has disappeared (a GPU unplugged,
  // its driver reloaded, its hwmon folder renumbered): the enumeration is out of date.
  bool FilesVanished() const { return vanished_; }

  // Continues the history of the same GPU as found by an earlier enumeration.
  void TakeHistory(AmdgpuDevice& earlier);

  // The hwmon folder, for a device found without one: the driver registers
  // it after the card (a program started while the driver binds), or
  // registers it anew after it went away.
  bool HasHwmon() const { return hwmon_.IsOpen(); }
  int DeviceFolder() const { return device_.Get(); }
  void AdoptHwmon(FileDescriptor hwmon);

 private:
  enum FileId {
    kRuntimeStatus,
    kUevent,
    kBusy,
    kHwmonSclk,
    kHwmonMclk,
    kTemperature,
    kVram,
    kFan,
    kPpDpmSclk,
    kPpDpmMclk,
    kFileCount
  };
  enum class Presence : uint8_t { Unknown, Present, Absent };

  SmallFileRead Read(FileId id, int directory, const char* name, char* buffer, size_t capacity);
  std::optional<int64_t> ReadInteger(FileId id, int directory, const char* name);
  std::optional<int64_t> ReadNonNegative(FileId id, int directory, const char* name);
  std::optional<int64_t> ReadClockMhz(bool fromHwmon, FileId hwmonId, const char* hwmonName,
                                      FileId ppDpmId, const char* ppDpmName);
  void ResolveHwmonFiles();
  bool ResolveTemperatureInput();
  bool ReadLabel(const char* name, std::string& label);
  VideoEngineGrowth ReadEngines(DrmClientScanner& clients);

  std::string slot_;
  int card_;
  FileDescriptor device_;
  FileDescriptor hwmon_;
  std::array<Presence, kFileCount> presence_{};
  bool vanished_ = false;

  // hwmon's labelled files, resolved at the first query that may read labels.
  bool clockLabelsResolved_ = false;
  bool temperatureResolved_ = false;
  bool sclkFromHwmon_ = false;
  bool mclkFromHwmon_ = false;
  std::string temperatureInput_;  // "temp2_input"; empty: none

  // History.
  int64_t lastTemperatureC_ = 0;
  int64_t lastVramUsedBytes_ = 0;
  bool enginesPrimed_ = false;
  VideoEngineCounters engines_;
};
