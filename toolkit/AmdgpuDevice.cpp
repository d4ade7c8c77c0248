#include "toolkit/AmdgpuDevice.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <utility>
#include <vector>

#include "toolkit/DirectoryEntries.h"
#include "toolkit/PpDpmParser.h"
#include "toolkit/SysfsText.h"

namespace {

// A fan reading of all ones is the driver's "no tachometer", not a speed.
constexpr int64_t kFanNotMeasured = 65535;

// The N of "temp<N>_input", or none for any other name.
std::optional<int> TemperatureInputNumber(std::string_view name) {
  constexpr std::string_view prefix = "temp", suffix = "_input";
  if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
      !name.ends_with(suffix)) {
    return std::nullopt;
  }
  std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  if (!IsDecimalName(digits)) return std::nullopt;
  int number = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return number;
}

}  // namespace

AmdgpuDevice::AmdgpuDevice(std::string slot, int card, FileDescriptor device, FileDescriptor hwmon)
    : slot_(std::move(slot)), card_(card), device_(std::move(device)), hwmon_(std::move(hwmon)) {}

SmallFileRead AmdgpuDevice::Read(FileId id, int directory, const char* name, char* buffer,
                                 size_t capacity) {
  SmallFileRead read = ReadSmallFile(directory, name, buffer, capacity);
  if (read.error == ENOENT) {
    if (presence_[id] == Presence::Present) vanished_ = true;
    presence_[id] = Presence::Absent;
  } else {
    presence_[id] = Presence::Present;
  }
  return read;
}

std::optional<int64_t> AmdgpuDevice::ReadInteger(FileId id, int directory, const char* name) {
  char buffer[128];
  SmallFileRead read = Read(id, directory, name, buffer, sizeof buffer);
  if (!read.Ok() || read.truncated) return std::nullopt;
  return ParseSysfsInteger(read.text);
}

std::optional<int64_t> AmdgpuDevice::ReadNonNegative(FileId id, int directory, const char* name) {
  auto value = ReadInteger(id, directory, name);
  if (value && *value < 0) return std::nullopt;
  return value;
}

AmdgpuDevice::Power AmdgpuDevice::ReadPower() {
  char buffer[64];
  bool statusWasThere = presence_[kRuntimeStatus] == Presence::Present;
  SmallFileRead status =
      Read(kRuntimeStatus, device_.Get(), "power/runtime_status", buffer, sizeof buffer);
  if (status.Ok()) {
    std::string_view state = TrimBlanks(status.text);
    return state == "suspended" || state == "suspending" ? Power::Suspended : Power::Active;
  }
  if (status.error != ENOENT) return Power::Active;  // unknown: taken as awake
  if (statusWasThere) return Power::Gone;
  // Without runtime power management there is no status file; the uevent
  // file, read at enumeration, tells whether the device is still there.
  char uevent[1024];
  if (Read(kUevent, device_.Get(), "uevent", uevent, sizeof uevent).error == ENOENT) {
    return Power::Gone;
  }
  return Power::Active;
}

AmdgpuReadings AmdgpuDevice::ReadSuspended() const {
  AmdgpuReadings readings;
  readings.temperatureC = lastTemperatureC_;
  readings.vramUsedBytes = lastVramUsedBytes_;
  return readings;
}

AmdgpuReadings AmdgpuDevice::ReadActive(DrmClientScanner& clients) {
  ResolveHwmonFiles();
  AmdgpuReadings readings;
  readings.load = ReadNonNegative(kBusy, device_.Get(), "gpu_busy_percent").value_or(0);
  readings.coreClockMhz =
      ReadClockMhz(sclkFromHwmon_, kHwmonSclk, "freq1_input", kPpDpmSclk, "pp_dpm_sclk")
          .value_or(0);
  readings.memoryClockMhz =
      ReadClockMhz(mclkFromHwmon_, kHwmonMclk, "freq2_input", kPpDpmMclk, "pp_dpm_mclk")
          .value_or(0);
  if (!temperatureInput_.empty()) {
    auto millidegrees = ReadInteger(kTemperature, hwmon_.Get(), temperatureInput_.c_str());
    if (millidegrees) lastTemperatureC_ = *millidegrees / 1000;
  }
  readings.temperatureC = lastTemperatureC_;
  auto vram = ReadNonNegative(kVram, device_.Get(), "mem_info_vram_used");
  if (vram) lastVramUsedBytes_ = *vram;
  readings.vramUsedBytes = lastVramUsedBytes_;
  if (hwmon_.IsOpen()) {
    int64_t fan = ReadNonNegative(kFan, hwmon_.Get(), "fan1_input").value_or(0);
    readings.fanRpm = fan == kFanNotMeasured ? 0 : fan;
  }
  readings.engines = ReadEngines(clients);
  return readings;
}

// hwmon's clock in Hz when its label names the clock, else the starred level
// of the power-play table in MHz; the table also stands in when hwmon's file
// gives no value.
std::optional<int64_t> AmdgpuDevice::ReadClockMhz(bool fromHwmon, FileId hwmonId,
                                                  const char* hwmonName, FileId ppDpmId,
                                                  const char* ppDpmName) {
  if (fromHwmon) {
    if (auto hertz = ReadNonNegative(hwmonId, hwmon_.Get(), hwmonName)) return *hertz / 1000000;
  }
  char buffer[4096];
  SmallFileRead table = Read(ppDpmId, device_.Get(), ppDpmName, buffer, sizeof buffer);
  if (!table.Ok()) return std::nullopt;
  return ParsePpDpmCurrentMhz(table.text);
}

VideoEngineGrowth AmdgpuDevice::ReadEngines(DrmClientScanner& clients) {
  engines_.BeginQuery();
  if (!slot_.empty()) {
    clients.ReadClients(slot_, [this](const DrmClientScanner::ClientReading& reading) {
      DrmClientKey key;
      if (reading.info.clientId) {
        key.hasId = true;
        key.id = *reading.info.clientId;
      } else {
        key.pid = reading.pid;
        key.fd = reading.fd;
      }
      engines_.Add(key, reading.info, reading.openedSinceEarlierRefresh && enginesPrimed_);
    });
  }
  VideoEngineGrowth growth = engines_.EndQuery();
  // The first query only sets the baselines.
  if (!std::exchange(enginesPrimed_, true)) return {};
  return growth;
}

// Labels are attribute files of the GPU too, so they are read only while it
// is awake. A label that cannot be read (other than being absent) leaves the
// resolution to be tried again at the next query, and so does finding no
// temperature sensor, so a sensor that shows up later is found.
void AmdgpuDevice::ResolveHwmonFiles() {
  if (!hwmon_.IsOpen()) return;
  if (!clockLabelsResolved_) {
    std::string label;
    bool complete = ReadLabel("freq1_label", label);
    sclkFromHwmon_ = label == "sclk";
    complete &= ReadLabel("freq2_label", label);
    mclkFromHwmon_ = label == "mclk";
    clockLabelsResolved_ = complete;
  }
  if (!temperatureResolved_) temperatureResolved_ = ResolveTemperatureInput();
}

bool AmdgpuDevice::ResolveTemperatureInput() {
  std::vector<int> inputs;
  FileDescriptor listing(::openat(hwmon_.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  bool complete =
      listing.IsOpen() && ForEachDirectoryEntry(listing.Get(), [&](std::string_view name) {
        if (auto number = TemperatureInputNumber(name)) inputs.push_back(*number);
      });
  std::sort(inputs.begin(), inputs.end());
  int chosen = inputs.empty() ? -1 : inputs.front();
  int rank = 0;  // 2 edge, 1 junction, 0 the first
  std::string label;
  for (int number : inputs) {
    complete &= ReadLabel(("temp" + std::to_string(number) + "_label").c_str(), label);
    int labelRank = label == "edge" ? 2 : label == "junction" ? 1 : 0;
    if (labelRank > rank) {
      rank = labelRank;
      chosen = number;
    }
  }
  temperatureInput_ = chosen < 0 ? "" : "temp" + std::to_string(chosen) + "_input";
  return complete && chosen >= 0;
}

// The label in `label` (empty when there is none); false when it could not be read.
bool AmdgpuDevice::ReadLabel(const char* name, std::string& label) {
  char buffer[64];
  SmallFileRead read = ReadSmallFile(hwmon_.Get(), name, buffer, sizeof buffer);
  label = read.Ok() ? std::string(TrimBlanks(read.text)) : std::string();
  return read.Ok() || read.error == ENOENT;
}

void AmdgpuDevice::AdoptHwmon(FileDescriptor hwmon) {
  hwmon_ = std::move(hwmon);
  clockLabelsResolved_ = false;
  temperatureResolved_ = false;
}

void AmdgpuDevice::TakeHistory(AmdgpuDevice& earlier) {
  lastTemperatureC_ = earlier.lastTemperatureC_;
  lastVramUsedBytes_ = earlier.lastVramUsedBytes_;
  enginesPrimed_ = earlier.enginesPrimed_;
  engines_ = std::move(earlier.engines_);
}
