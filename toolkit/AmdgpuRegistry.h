#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/AmdgpuDevice.h"
#include "toolkit/DeviceRegistry.h"
#include "toolkit/DrmClientScanner.h"

// The device registry of Linux's amdgpu driver: the GPUs are the entries
// cardN of <sys>/class/drm (N digits only) whose device/vendor is 0x1002 and
// whose device/uevent says DRIVER=amdgpu, ordered by their PCI address
// (PCI_SLOT_NAME); index i is the i-th of them. A GPU's dictionary holds:
//
//   "Device Utilization %"     D/gpu_busy_percent, percent
//   "Core Clock(MHz)"          H/freq1_input labelled sclk, Hz / 1000000; else the
//                              starred level of D/pp_dpm_sclk, MHz
//   "Memory Clock(MHz)"        H/freq2_input labelled mclk, else D/pp_dpm_mclk, as above
//   "Temperature(C)"           H/temp<N>_input labelled edge, else junction, else the
//                              lowest N; millidegrees / 1000, truncated
//   "inUseVidMemoryBytes"      D/mem_info_vram_used, bytes
//   "Fan Speed(RPM)"           H/fan1_input, RPM (65535, "not measured", reads 0)
//   "HWChannel VCELLQ | Commands Submitted"    nanoseconds the clients' drm-engine-enc
//   "HWChannel UVDEncLLQ | Commands Submitted" ... drm-engine-enc_1
//   "HWChannel UVDDec | Commands Submitted"    ... drm-engine-dec plus drm-engine-jpeg
//                              gained since the previous query of the GPU (the first: 0)
//
// where D is <sys>/class/drm/cardN/device and H the folder D/hwmon/hwmon* whose
// name is amdgpu. All values are 64-bit integers. What absent and unreadable
// files give and how a sleeping GPU is treated: AmdgpuDevice; how the DRM
// clients are found: DrmClientScanner; how their counters grow:
// VideoEngineCounters.
//
// The GPUs are enumerated once and the enumeration kept, with each GPU's
// folders held open, so a query costs little more than reading its files. It
// is looked at again when a query asks for an index it does not have (so a
// GPU that has appeared is found) and when a GPU's files have disappeared (so
// a GPU that is gone answers Nil); a GPU awake without an amdgpu hwmon folder
// looks for one again at each query. A GPU keeps its history (last temperature,
// engine baselines) across enumerations by its PCI address.
class AmdgpuRegistry : public DeviceRegistry {
 public:
  // `driFolder` holds the DRM device files (/dev/dri), whose opens are
  // watched; the clock paces the search for DRM clients (by default the
  // runtime's, which the event loop runs on).
  AmdgpuRegistry(std::string sysRoot, std::string procRoot, std::string driFolder = "/dev/dri",
                 DrmClientScanner::Clock clock = nullptr);

  Ref<Dictionary> PerformanceStatistics(int64_t index) override;

 private:
  AmdgpuDevice* DeviceAt(int64_t index);
  void Enumerate();
  bool FindHwmon(int device, FileDescriptor& hwmon) const;

  std::string drmClass_;
  DrmClientScanner clients_;
  std::vector<AmdgpuDevice> devices_;
  bool enumerated_ = false;
};
