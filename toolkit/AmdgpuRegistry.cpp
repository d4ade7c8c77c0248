/*
 * Finds the amdgpu GPUs under the drm class folder, keeps them in PCI address order, and turns one
 * GPU's readings into a statistics dictionary. A query goes through DeviceAt, which enumerates
 * when nothing has been enumerated or the index lies past the end. A GPU whose power state reads
 * Gone forces a new enumeration and one retry at the same index. Enumerate builds a fresh list,
 * carries each matching GPU's history over from the old list, then replaces it.
 */
#include "toolkit/AmdgpuRegistry.h"

#include <fcntl.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

#include "framework/Runtime.h"
#include "toolkit/DirectoryEntries.h"
#include "toolkit/SmallFile.h"
#include "toolkit/SysfsText.h"

namespace {

constexpr std::string_view kAmdVendor = "0x1002";

// N of "<prefix>N" when N is digits only: "card1" is a GPU, "card1-DP-1" a
// connector and "renderD128" a render node.
std::optional<int> NumberedName(std::string_view name, std::string_view prefix) {
  // Digits must follow the prefix: "card" alone leaves empty digits and is rejected, and so is a
  // number too large for int, which from_chars reports as an error.
  if (!name.starts_with(prefix)) return std::nullopt;
  std::string_view digits = name.substr(prefix.size());
  if (!IsDecimalName(digits)) return std::nullopt;
  int number = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return number;
}

// By PCI address; a GPU without one after those with one; then by card number.
bool ComesBefore(const AmdgpuDevice& a, const AmdgpuDevice& b) {
  // If only a has no slot this is false and if only b has none it is true, so slot-less GPUs sort
  // last.
  if (a.Slot().empty() != b.Slot().empty()) return b.Slot().empty();
  if (PciSlotLess(a.Slot(), b.Slot())) return true;
  if (PciSlotLess(b.Slot(), a.Slot())) return false;
  return a.Card() < b.Card();
}

bool SameGpu(const AmdgpuDevice& a, const AmdgpuDevice& b) {
  // A GPU without a slot matches only another slot-less one with the same card number, never a GPU
  // with a slot.
  if (a.Slot().empty() || b.Slot().empty())
    return a.Slot().empty() && b.Slot().empty() && a.Card() == b.Card();
  return a.Slot() == b.Slot();
}

Ref<Dictionary> StatisticsDictionary(const AmdgpuReadings& readings) {
  auto statistics = NewObject<Dictionary>();
  auto put = [&](const char* key, int64_t value) { statistics->Value(key, Variant(value)); };
  put("Device Utilization %", readings.load);
  put("Core Clock(MHz)", readings.coreClockMhz);
  put("Memory Clock(MHz)", readings.memoryClockMhz);
  put("Temperature(C)", readings.temperatureC);
  put("inUseVidMemoryBytes", readings.vramUsedBytes);
  put("Fan Speed(RPM)", readings.fanRpm);
  put("HWChannel VCELLQ | Commands Submitted", readings.engines.enc);
  put("HWChannel UVDEncLLQ | Commands Submitted", readings.engines.enc1);
  put("HWChannel UVDDec | Commands Submitted", readings.engines.decAndJpeg);
  return statistics;
}

}  // namespace

AmdgpuRegistry::AmdgpuRegistry(std::string sysRoot, std::string procRoot, std::string driFolder,
                               DrmClientScanner::Clock clock)
    : drmClass_(std::move(sysRoot) + "/class/drm"),
      clients_(
          std::move(procRoot), std::move(driFolder),
          clock ? std::move(clock) : [] { return RuntimeEventLoop().NowMs(); }) {}

Ref<Dictionary> AmdgpuRegistry::PerformanceStatistics(int64_t index) {
  AmdgpuDevice* gpu = DeviceAt(index);
  if (!gpu) return nullptr;
  AmdgpuDevice::Power power = gpu->ReadPower();
  if (power == AmdgpuDevice::Power::Gone) {
    Enumerate();
    // The new enumeration may hold fewer GPUs, so the index can now be past the end.
    if (static_cast<uint64_t>(index) >= devices_.size()) return nullptr;
    gpu = &devices_[static_cast<uint64_t>(index)];
    // After reordering, this index may name a different GPU, so its own power state is read.
    power = gpu->ReadPower();
    if (power == AmdgpuDevice::Power::Gone) return nullptr;
  }
  AmdgpuReadings readings;
  if (power == AmdgpuDevice::Power::Suspended) {
    readings = gpu->ReadSuspended();
  } else {
    // The hwmon search runs only for an awake GPU and repeats at each such query until a folder is
    // found.
    if (!gpu->HasHwmon()) {
      FileDescriptor hwmon;
      if (FindHwmon(gpu->DeviceFolder(), hwmon)) gpu->AdoptHwmon(std::move(hwmon));
    }
    // Refreshed first so that ReadActive's engine reading sees the current client files.
    clients_.Refresh();
    readings = gpu->ReadActive(clients_);
  }
  if (gpu->FilesVanished()) enumerated_ = false;  // look again at the next query
  return StatisticsDictionary(readings);
}

AmdgpuDevice* AmdgpuRegistry::DeviceAt(int64_t index) {
  if (index < 0) return nullptr;
  auto position = static_cast<uint64_t>(index);
  // Looking again when the index is past the end lets a GPU that has since appeared be found.
  if (!enumerated_ || position >= devices_.size()) Enumerate();
  return position < devices_.size() ? &devices_[position] : nullptr;
}

void AmdgpuRegistry::Enumerate() {
  std::vector<AmdgpuDevice> found;
  // If the folder cannot be opened, no cards are listed and the registry ends up empty, dropping
  // all history.
  FileDescriptor drm(::open(drmClass_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  std::vector<int> cards;
  if (drm.IsOpen()) {
    ForEachDirectoryEntry(drm.Get(), [&](std::string_view name) {
      if (auto card = NumberedName(name, "card")) cards.push_back(*card);
    });
  }
  for (int card : cards) {
    std::string path = "card" + std::to_string(card) + "/device";
    FileDescriptor device(::openat(drm.Get(), path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!device.IsOpen()) continue;
    // The buffer serves vendor and then uevent; the slot is copied into a string before the buffer
    // goes out of scope.
    char buffer[4096];
    SmallFileRead vendor = ReadSmallFile(device.Get(), "vendor", buffer, sizeof buffer);
    if (!vendor.Ok() || TrimBlanks(vendor.text) != kAmdVendor) continue;
    SmallFileRead uevent = ReadSmallFile(device.Get(), "uevent", buffer, sizeof buffer);
    if (!uevent.Ok() || UeventValue(uevent.text, "DRIVER") != "amdgpu") continue;
    std::string slot(UeventValue(uevent.text, "PCI_SLOT_NAME").value_or(""));
    FileDescriptor hwmon;
    // A GPU without an amdgpu hwmon folder is still kept, with hwmon closed.
    FindHwmon(device.Get(), hwmon);
    found.emplace_back(std::move(slot), card, std::move(device), std::move(hwmon));
  }
  std::sort(found.begin(), found.end(), ComesBefore);
  for (AmdgpuDevice& gpu : found) {
    auto earlier = std::find_if(devices_.begin(), devices_.end(),
                                [&](const AmdgpuDevice& old) { return SameGpu(old, gpu); });
    // TakeHistory moves the engine counters out of the earlier device, which is discarded at the
    // next step.
    if (earlier != devices_.end()) gpu.TakeHistory(*earlier);
  }
  devices_ = std::move(found);
  enumerated_ = true;
}

// The hwmon folder of the device whose name file says amdgpu (the lowest
// numbered when there are several), opened into `hwmon`.
bool AmdgpuRegistry::FindHwmon(int device, FileDescriptor& hwmon) const {
  FileDescriptor folders(::openat(device, "hwmon", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folders.IsOpen()) return false;
  std::vector<int> numbers;
  ForEachDirectoryEntry(folders.Get(), [&](std::string_view name) {
    if (auto number = NumberedName(name, "hwmon")) numbers.push_back(*number);
  });
  // Sorted so the lowest number wins: with hwmon3 and hwmon1 both named amdgpu, hwmon1 is chosen.
  std::sort(numbers.begin(), numbers.end());
  for (int number : numbers) {
    std::string folder = "hwmon" + std::to_string(number);
    char buffer[256];
    SmallFileRead name =
        ReadSmallFile(folders.Get(), (folder + "/name").c_str(), buffer, sizeof buffer);
    if (!name.Ok() || TrimBlanks(name.text) != "amdgpu") continue;
    // The first folder whose name matches decides the result, even if opening it fails.
    hwmon.Reset(::openat(folders.Get(), folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return hwmon.IsOpen();
  }
  return false;
}
