#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/FdinfoParser.h"

// Finds the processes' open files of DRM devices in /proc and reads their
// fdinfo, never opening anything under /dev/dri: a client file is an fd whose
// /proc/<pid>/fd/<fd> link points into /dev/dri/ and whose fdinfo names a
// device (drm-pdev).
//
// Reading every process's fd table on every query costs far more than the
// query may take (a desktop has hundreds of processes with hundreds of fds), so
// the scanner keeps a table of the processes and of the client files found:
// - /proc is listed on every refresh: processes that ended are dropped with
//   their client files;
// - a process is examined (its fd table read) on each of its first
//   kYoungRefreshes refreshes, as programs open the GPU soon after they start
//   (the processes of the very first listing, long started, once), and at
//   most kNewPerRefresh such examinations run per refresh, never-examined
//   processes first, so the first refresh of a busy system is spread over a
//   few;
// - after that, kRotatingSlice known processes per refresh are examined in
//   turn, which finds a device opened late by a long-running process and drops
//   client files closed since;
// - the fdinfo of the known client files is read on every query of their GPU
//   (ReadClients), which notices a closed file at once.
class DrmClientScanner {
 public:
  static constexpr int kYoungRefreshes = 3;
  static constexpr size_t kNewPerRefresh = 256;
  static constexpr size_t kRotatingSlice = 16;

  explicit DrmClientScanner(std::string procRoot);

  // Lists the processes and examines the ones due, as described above.
  void Refresh();

  // One client file's reading, handed to ReadClients' visitor.
  struct ClientReading {
    int pid;
    int fd;
    const DrmFdinfo& info;
    // The process first showed up in the refresh that found this file, after
    // an earlier refresh that did not list it: the file was opened after that
    // earlier refresh, so all of its busy time is recent. Set for the first
    // reading of such a file only.
    bool openedSinceEarlierRefresh;
  };

  // Reads the fdinfo of every known client file of the device `pdev` and
  // hands each reading to visit. A file that can no longer be read, or no
  // longer belongs to a DRM client, is forgotten.
  void ReadClients(std::string_view pdev, const std::function<void(const ClientReading&)>& visit);

  // The client files known, for tests: (pid, fd) pairs.
  std::vector<std::pair<int, int>> KnownClientFiles() const;

 private:
  struct Process {
    int pid;
    int youngRefreshesLeft;
    uint64_t examinedAt;  // the refresh that last examined it; 0: none
  };
  struct ClientFile {
    int pid;
    int fd;
    std::string pdev;
    bool openedSinceEarlierRefresh;
  };

  bool ListProcesses();
  void MergeListing();
  void ExamineDue();
  void Examine(int pid, bool firstListing);
  void ForgetClientFilesOf(int pid);
  // Reads one client file and hands it to visit; false when it is to be forgotten.
  bool ReadClient(ClientFile& file, char* path, size_t pathSize, char* buffer, size_t bufferSize,
                  const std::function<void(const ClientReading&)>& visit);

  std::string procRoot_;
  std::vector<Process> processes_;  // sorted by pid
  std::vector<Process> merged_;     // MergeListing's new table; reused
  std::vector<int> listing_;        // the latest listing, sorted; reused
  std::vector<int> newPids_;        // pids of the latest listing not in the one before
  std::vector<ClientFile> clientFiles_;
  std::vector<int> driFds_;  // reused by Examine
  bool listedBefore_ = false;
  uint64_t refreshes_ = 0;
  int rotationNext_ = 0;  // the rotating examination goes on at the first pid not below
};
