#pragma once

#include <cstdint>
#include <string>

// A temporary sysfs and /proc for the amdgpu registry: <root>/sys/class/drm
// with cardN/device folders, and <root>/proc with processes whose fd links and
// fdinfo a test sets up. Every folder is a plain folder (no links between
// them), so the tree can also be bind-mounted over /sys/class/drm as it is.
// Files are written to a temporary name and renamed into place, so a reader
// running at the same time sees the old text or the new, never half of it.
// The whole tree is removed with the fixture.
class SysfsFixture {
 public:
  // Values of a whole GPU, as its files give them (AddCompleteAmdGpu).
  struct GpuValues {
    int64_t busyPercent = 37;
    int64_t coreClockHz = 1340000000;
    int64_t memoryClockHz = 875000000;
    int64_t edgeMillidegrees = 61000;
    int64_t junctionMillidegrees = 68000;
    int64_t vramUsedBytes = 2147483648;
    int64_t fanRpm = 1450;
  };

  // Busy nanoseconds of a DRM client's engines (DrmFdinfo).
  struct EngineTimes {
    int64_t gfx = 0;
    int64_t enc = 0;
    int64_t enc1 = 0;
    int64_t dec = 0;
    int64_t jpeg = 0;
  };

  SysfsFixture();
  ~SysfsFixture();
  SysfsFixture(const SysfsFixture&) = delete;
  SysfsFixture& operator=(const SysfsFixture&) = delete;

  const std::string& Root() const { return root_; }
  std::string SysRoot() const { return root_ + "/sys"; }
  std::string ProcRoot() const { return root_ + "/proc"; }
  std::string DrmClass() const { return root_ + "/sys/class/drm"; }

  // --- sysfs ---

  // The device folder D of cardN.
  std::string Device(int card) const;
  // An amdgpu GPU with only vendor 0x1002, uevent (DRIVER=amdgpu,
  // PCI_SLOT_NAME) and power/runtime_status "active"; answers D.
  std::string AddAmdGpu(int card, const std::string& pciSlot);
  // An amdgpu GPU with every file the registry reads: gpu_busy_percent,
  // mem_info_vram_used, pp_dpm_sclk and pp_dpm_mclk (starred level 1: 1000 and
  // 500 MHz, which hwmon's clocks override) and hwmon0 named amdgpu with
  // freq1 sclk, freq2 mclk, temp1 edge, temp2 junction, temp3 mem and fan1.
  std::string AddCompleteAmdGpu(int card, const std::string& pciSlot, const GpuValues& values);
  std::string AddCompleteAmdGpu(int card, const std::string& pciSlot) {
    return AddCompleteAmdGpu(card, pciSlot, GpuValues());
  }
  // A GPU of another vendor or driver.
  std::string AddOtherGpu(int card, const std::string& pciSlot, const std::string& vendor,
                          const std::string& driver);
  // cardN-<connector> (e.g. "DP-1"), as the driver lists its outputs; it has a
  // device link in sysfs, here a folder that looks like the GPU's.
  void AddConnector(int card, const std::string& connector, const std::string& pciSlot);
  // renderD<minor>, with a device folder that looks like an amdgpu GPU's.
  void AddRenderNode(int minor, const std::string& pciSlot);
  // H = D/hwmon/hwmon<number> with its name file; answers H.
  std::string AddHwmon(int card, int number, const std::string& name = "amdgpu");
  std::string Hwmon(int card, int number) const;
  // power/runtime_status "suspended" or "active".
  void SetSuspended(int card, bool suspended);
  void RemoveGpu(int card);

  // --- /proc ---

  // A process with fds 0-2 on /dev/null, a pipe and a socket.
  void AddProcess(int pid);
  // A DRM client: fd links to /dev/dri/renderD128 (created with its process
  // when there is none) with the fdinfo text given.
  void AddDrmClient(int pid, int fd, const std::string& fdinfo,
                    const std::string& target = "/dev/dri/renderD128");
  void SetFdinfo(int pid, int fd, const std::string& fdinfo);
  void CloseFd(int pid, int fd);
  void RemoveProcess(int pid);
  // The fdinfo text of an amdgpu client, as the driver writes it.
  static std::string AmdgpuFdinfo(const std::string& pdev, uint64_t clientId,
                                  const EngineTimes& times);

  // --- files ---

  // Writes the text, creating the folders above it.
  void Write(const std::string& path, const std::string& text) const;
  void Remove(const std::string& path) const;
  // Puts a folder in place of the file: opening it works, reading it fails
  // (EISDIR), for root as for anyone.
  void MakeUnreadable(const std::string& path) const;

 private:
  std::string ProcessFolder(int pid) const;

  std::string root_;
};
