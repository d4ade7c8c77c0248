/*
 * Builds a fake sysfs and /proc tree under a fresh temporary root. The constructor creates the DRM
 * class folder, /proc/sys/kernel, a meminfo file and a self link, and the destructor gives owner
 * permissions back before removing everything. The Add and Set methods lay down files holding
 * driver-style text, and every file goes through Write, which writes beside the target and renames
 * into place. Device, Hwmon and ProcessFolder only compute paths. AmdgpuFdinfo composes the text
 * for a client's fdinfo file, which AddDrmClient or SetFdinfo then store.
 */
#include "support/SysfsFixture.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

std::string TemporaryFolder() {
  const char* tmp = std::getenv("TMPDIR");
  // TMPDIR is used when it is set and not empty, otherwise /tmp. mkdtemp replaces the six X's in
  // place, which works because data() gives a writable buffer of unchanged length.
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ostrel-sysfs-XXXXXX";
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
  return pattern;
}

void Link(const std::string& target, const std::string& path) {
  fs::create_directories(fs::path(path).parent_path());
  // create_symlink fails when the name already exists, so removing first lets a second Link on the
  // same path replace the target.
  fs::remove(path);
  fs::create_symlink(target, path);
}

}  // namespace

// root_ is set in the initialiser list because DrmClass and ProcRoot are built from it.
SysfsFixture::SysfsFixture() : root_(TemporaryFolder()) {
  fs::create_directories(DrmClass());
  // /proc holds more than processes.
  fs::create_directories(ProcRoot() + "/sys/kernel");
  Write(ProcRoot() + "/meminfo", "MemTotal:       24576000 kB\n");
  // self points at 4242, and that pid has no folder unless a test adds one.
  Link("4242", ProcRoot() + "/self");
}

SysfsFixture::~SysfsFixture() {
  // The error_code overloads keep the destructor from throwing. Iteration stops at the first
  // error, and remove_all still runs.
  std::error_code error;
  // Tests make files unreadable; give the owner everything back so the tree
  // can go, whoever runs the tests.
  for (auto it = fs::recursive_directory_iterator(root_, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    // Links are skipped because permissions follows them to their target, which may lie outside
    // the tree, such as /dev/null.
    if (!it->is_symlink())
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
  }
  fs::remove_all(root_, error);
}

// For card 1 this is <root>/sys/class/drm/card1/device.
std::string SysfsFixture::Device(int card) const {
  return DrmClass() + "/card" + std::to_string(card) + "/device";
}

std::string SysfsFixture::AddAmdGpu(int card, const std::string& pciSlot) {
  std::string device = Device(card);
  Write(device + "/vendor", "0x1002\n");
  Write(device + "/device", "0x73bf\n");
  Write(device + "/uevent",
        "DRIVER=amdgpu\nPCI_CLASS=30000\nPCI_ID=1002:73BF\n"
        "PCI_SUBSYS_ID=1002:0E3A\nPCI_SLOT_NAME=" +
            pciSlot + "\nMODALIAS=pci:v00001002d000073BFsv00001002sd00000E3Abc03sc00i00\n");
  Write(device + "/power/runtime_status", "active\n");
  // The dev file sits in the card folder, not under device, with a minor equal to the card number:
  // card 2 gives "226:2".
  Write(DrmClass() + "/card" + std::to_string(card) + "/dev", "226:" + std::to_string(card) + "\n");
  return device;
}

std::string SysfsFixture::AddCompleteAmdGpu(int card, const std::string& pciSlot,
                                            const GpuValues& values) {
  std::string device = AddAmdGpu(card, pciSlot);
  // Every value is written in decimal with a trailing newline, for example busyPercent 37 gives
  // "37\n".
  Write(device + "/gpu_busy_percent", std::to_string(values.busyPercent) + "\n");
  Write(device + "/mem_info_vram_used", std::to_string(values.vramUsedBytes) + "\n");
  // The VRAM total and the dpm tables are fixed and do not depend on values.
  Write(device + "/mem_info_vram_total", "17163091968\n");
  Write(device + "/pp_dpm_sclk", "0: 500Mhz \n1: 1000Mhz *\n2: 2615Mhz \n");
  Write(device + "/pp_dpm_mclk", "0: 96Mhz \n1: 500Mhz *\n2: 1000Mhz \n");
  // hwmon0 takes AddHwmon's default name.
  std::string hwmon = AddHwmon(card, 0);
  Write(hwmon + "/freq1_label", "sclk\n");
  Write(hwmon + "/freq1_input", std::to_string(values.coreClockHz) + "\n");
  Write(hwmon + "/freq2_label", "mclk\n");
  Write(hwmon + "/freq2_input", std::to_string(values.memoryClockHz) + "\n");
  Write(hwmon + "/temp1_label", "edge\n");
  // The temperatures are in millidegrees, so the default 61000 stands for 61 C.
  Write(hwmon + "/temp1_input", std::to_string(values.edgeMillidegrees) + "\n");
  Write(hwmon + "/temp2_label", "junction\n");
  Write(hwmon + "/temp2_input", std::to_string(values.junctionMillidegrees) + "\n");
  Write(hwmon + "/temp3_label", "mem\n");
  // The mem temperature and power1_average are fixed text, not taken from values.
  Write(hwmon + "/temp3_input", "70000\n");
  Write(hwmon + "/fan1_input", std::to_string(values.fanRpm) + "\n");
  Write(hwmon + "/power1_average", "43000000\n");
  return device;
}

std::string SysfsFixture::AddOtherGpu(int card, const std::string& pciSlot,
                                      const std::string& vendor, const std::string& driver) {
  // Unlike AddAmdGpu, this writes no device id, no dev file and a uevent with only DRIVER and
  // PCI_SLOT_NAME.
  std::string device = Device(card);
  Write(device + "/vendor", vendor + "\n");
  Write(device + "/uevent", "DRIVER=" + driver + "\nPCI_SLOT_NAME=" + pciSlot + "\n");
  Write(device + "/power/runtime_status", "active\n");
  // 99 differs from GpuValues' default of 37, so a value read from this card stands out.
  Write(device + "/gpu_busy_percent", "99\n");
  return device;
}

void SysfsFixture::AddConnector(int card, const std::string& connector,
                                const std::string& pciSlot) {
  // Card 0 with "DP-1" gives the folder card0-DP-1, next to card0 rather than inside it.
  std::string folder = DrmClass() + "/card" + std::to_string(card) + "-" + connector;
  Write(folder + "/status", "connected\n");
  Write(folder + "/enabled", "enabled\n");
  Write(folder + "/device/vendor", "0x1002\n");
  Write(folder + "/device/uevent", "DRIVER=amdgpu\nPCI_SLOT_NAME=" + pciSlot + "\n");
  Write(folder + "/device/gpu_busy_percent", "99\n");
}

void SysfsFixture::AddRenderNode(int minor, const std::string& pciSlot) {
  std::string folder = DrmClass() + "/renderD" + std::to_string(minor);
  // Minor 128 gives the folder renderD128 and the dev text "226:128".
  Write(folder + "/dev", "226:" + std::to_string(minor) + "\n");
  Write(folder + "/device/vendor", "0x1002\n");
  Write(folder + "/device/uevent", "DRIVER=amdgpu\nPCI_SLOT_NAME=" + pciSlot + "\n");
  Write(folder + "/device/gpu_busy_percent", "99\n");
}

std::string SysfsFixture::Hwmon(int card, int number) const {
  return Device(card) + "/hwmon/hwmon" + std::to_string(number);
}

std::string SysfsFixture::AddHwmon(int card, int number, const std::string& name) {
  std::string hwmon = Hwmon(card, number);
  Write(hwmon + "/name", name + "\n");
  return hwmon;
}

void SysfsFixture::SetSuspended(int card, bool suspended) {
  Write(Device(card) + "/power/runtime_status", suspended ? "suspended\n" : "active\n");
}

// Only the cardN folder goes, hwmon included. Connector folders named cardN-... stay, because they
// are separate folders.
void SysfsFixture::RemoveGpu(int card) { Remove(DrmClass() + "/card" + std::to_string(card)); }

std::string SysfsFixture::ProcessFolder(int pid) const {
  return ProcRoot() + "/" + std::to_string(pid);
}

void SysfsFixture::AddProcess(int pid) {
  std::string folder = ProcessFolder(pid);
  // For pid 12 the comm text is "process12".
  Write(folder + "/comm", "process" + std::to_string(pid) + "\n");
  const char* targets[] = {"/dev/null", "pipe:[4242]", "socket:[77]"};
  for (int fd = 0; fd < 3; ++fd) {
    Link(targets[fd], folder + "/fd/" + std::to_string(fd));
    Write(folder + "/fdinfo/" + std::to_string(fd),
          "pos:\t0\nflags:\t0100002\nmnt_id:\t25\nino:\t" + std::to_string(5 + fd) + "\n");
  }
}

void SysfsFixture::AddDrmClient(int pid, int fd, const std::string& fdinfo,
                                const std::string& target) {
  // The process is created only when its folder is missing, so the fds already set up for an
  // existing process stay as they are.
  if (!fs::exists(ProcessFolder(pid))) AddProcess(pid);
  Link(target, ProcessFolder(pid) + "/fd/" + std::to_string(fd));
  SetFdinfo(pid, fd, fdinfo);
}

void SysfsFixture::SetFdinfo(int pid, int fd, const std::string& fdinfo) {
  // Calling this again replaces the whole fdinfo text.
  Write(ProcessFolder(pid) + "/fdinfo/" + std::to_string(fd), fdinfo);
}

void SysfsFixture::CloseFd(int pid, int fd) {
  Remove(ProcessFolder(pid) + "/fd/" + std::to_string(fd));
  Remove(ProcessFolder(pid) + "/fdinfo/" + std::to_string(fd));
}

void SysfsFixture::RemoveProcess(int pid) { Remove(ProcessFolder(pid)); }

std::string SysfsFixture::AmdgpuFdinfo(const std::string& pdev, uint64_t clientId,
                                       const EngineTimes& times) {
  // Each time becomes decimal nanoseconds with its own newline: gfx 1500 gives "1500 ns\n", which
  // also ends the text after jpeg.
  auto ns = [](int64_t value) { return std::to_string(value) + " ns\n"; };
  return "pos:\t0\nflags:\t02100002\nmnt_id:\t26\nino:\t1083\n"
         "drm-driver:\tamdgpu\ndrm-client-id:\t" +
         std::to_string(clientId) + "\ndrm-pdev:\t" + pdev +
         "\npasid:\t32775\n"
         "drm-memory-vram:\t20480 KiB\ndrm-memory-gtt:\t2048 KiB\ndrm-memory-cpu:\t0 KiB\n"
         "amd-memory-visible-vram:\t0 KiB\namd-evicted-vram:\t0 KiB\n"
         "drm-engine-gfx:\t" +
         ns(times.gfx) + "drm-engine-compute:\t0 ns\n" + "drm-engine-dec:\t" + ns(times.dec) +
         "drm-engine-enc:\t" + ns(times.enc) + "drm-engine-enc_1:\t" + ns(times.enc1) +
         "drm-engine-jpeg:\t" + ns(times.jpeg);
}

void SysfsFixture::Write(const std::string& path, const std::string& text) const {
  fs::create_directories(fs::path(path).parent_path());
  // The temporary sits in the same folder, so the rename stays within one filesystem and replaces
  // the target in one step.
  std::string temporary = path + ".writing";
  {
    // The inner scope closes the stream, flushing the text, before the rename.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + temporary);
  }
  fs::rename(temporary, path);
}

// remove_all removes folders with their contents and does nothing for a path that does not exist.
void SysfsFixture::Remove(const std::string& path) const { fs::remove_all(path); }

void SysfsFixture::MakeUnreadable(const std::string& path) const {
  // Any file or folder at the path is removed first, so the new folder is empty.
  fs::remove_all(path);
  fs::create_directories(path);
}
