#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/FileDescriptor.h"
#include "toolkit/FdinfoParser.h"

// Finds the processes' open files of DRM devices in /proc and reads their
// fdinfo, never opening anything under /dev/dri: a client file is an fd whose
// /proc/<pid>/fd/<fd> link points into /dev/dri/ and whose fdinfo names a
// device (drm-pdev).
//
// Reading every process's fd table on every query costs far more than a query
// may take (a desktop has hundreds of processes with hundreds of fds, and some
// hold tens of thousands), so the scanner keeps a table of the processes and of
// the client files found, and does a bounded amount of work per refresh:
//
// - Budget. A refresh spends at most kBudget units (Work::Cost: a link read is
//   4, a listed entry 1, ...) on listing /proc and examining fd tables, about
//   1 ms of a 2.1 GHz virtual machine's time. An examination that runs
//   out of budget keeps its place (the fd folder open, the fds listed but not
//   yet looked at) and goes on at the next refresh. Fds closed meanwhile are
//   dropped when their fdinfo no longer reads, fds opened behind the place are
//   found by a later examination: neither makes a count wrong.
// - Watch. Opening a DRM device opens a file in the device folder (/dev/dri),
//   which inotify reports without the scanner opening anything there. A
//   refresh after which nothing was opened there lists nothing and examines
//   only what is still due. Where the folder cannot be watched, every refresh
//   counts as one after an open.
// - After an open (and at the first refresh) /proc is listed: processes that
//   ended are dropped with their client files; the processes listed for the
//   first time are young for kYoungRefreshes refreshes. The young ones and the
//   known clients are then due for a prompt look (first looks of young
//   processes after the clients' looks, later looks after them): a program
//   started later, or a client, that opens a device is found at the next
//   refresh.
// - Rotation. The other processes are examined in turn, paced by elapsed time
//   (the clock) so that one round over all of them takes kRotationPeriodMs
//   whatever the interval between refreshes, for one round after each open.
//   A process never examined (those of the first listing, and young ones
//   whose looks the budget did not reach) is taken as soon as the rotation
//   reaches it, whatever the pace. Prompt looks take up to two thirds of a
//   budget before the rotation has its turn, so neither starves the other.
// - Census. Where the kernel gives a process's number of open files as the
//   size of its fd folder (Linux 6.2 on), one stat per process tells which
//   ones opened or closed files since their last examination. After an open
//   the census goes through all processes at once, as the budget allows, and
//   a process whose number changed is due for a prompt look: a long-running
//   program that opens the GPU late is found within a few refreshes, however
//   many files the others hold and however long the interval. The rotation
//   stays for what a number cannot show (a file opened as another closed).
// - The fdinfo of the known client files is read on every query of their GPU
//   (ReadClients), which notices a closed file at once.
class DrmClientScanner {
 public:
  // Milliseconds from a monotonic clock.
  using Clock = std::function<int64_t()>;

  static constexpr int kYoungRefreshes = 3;
  static constexpr int64_t kRotationPeriodMs = 40000;

  // What a refresh did, and its cost in the units of the budget (about half
  // a microsecond of a 2.1 GHz virtual machine's time in /proc). The kernel
  // makes an entry of /proc the first time it is listed or looked up, which
  // costs five times as much as listing it again: the first examination of a
  // process lists fresh entries, and so does a listing of /proc for the
  // processes new in it.
  struct Work {
    int64_t linksRead = 0;
    int64_t foldersListed = 0;       // getdents64 calls, /proc's included
    int64_t entriesListed = 0;       // entries they returned
    int64_t freshEntriesListed = 0;  // of those, entries listed the first time
    int64_t foldersOpened = 0;
    int64_t fdinfoRead = 0;
    int64_t foldersCounted = 0;  // stat of an fd folder for its number of files
    int64_t Cost() const {
      return 4 * linksRead + 4 * foldersListed + entriesListed + 4 * freshEntriesListed +
             8 * foldersOpened + 12 * fdinfoRead + 2 * foldersCounted;
    }
  };
  static constexpr int64_t kBudget = 2400;

  // `driFolder` is the folder of the DRM device files (/dev/dri).
  DrmClientScanner(std::string procRoot, std::string driFolder, Clock clock);

  // Lists the processes and examines the ones due, as described above.
  void Refresh();

  // One client file's reading, handed to ReadClients' visitor.
  struct ClientReading {
    int pid;
    int fd;
    const DrmFdinfo& info;
    // The file was found in a process that first showed up in the refresh
    // before or in this one (after an earlier refresh that did not list it):
    // it was opened after the query before, so all of its busy time is new.
    // Set for the first reading of such a file only.
    bool openedSinceEarlierRefresh;
  };

  // Reads the fdinfo of every known client file of the device `pdev` and
  // hands each reading to visit. A file that can no longer be read, or no
  // longer belongs to a DRM client, is forgotten.
  void ReadClients(std::string_view pdev, const std::function<void(const ClientReading&)>& visit);

  // The client files known, for tests: (pid, fd) pairs.
  std::vector<std::pair<int, int>> KnownClientFiles() const;
  // What the last refresh did.
  const Work& LastRefreshWork() const { return work_; }
  // Whether opens in the device folder are watched.
  bool Watching() const { return watch_ >= 0; }

 private:
  struct Process {
    int pid;
    uint64_t listedNewAt;  // the refresh that first listed it after an earlier listing; 0: none
    bool examined = false;
    bool due = false;  // a prompt look is due
    bool client = false;
    int64_t fileCount = -1;  // its fd folder's size at its last examination; -1: unknown
  };
  struct ClientFile {
    int pid;
    int fd;
    std::string pdev;
    bool openedSinceEarlierRefresh;
  };
  // One examination of a process's fd table, which may span refreshes.
  struct Examination {
    int pid = -1;
    FileDescriptor folder;
    std::vector<int> listed;  // fds returned by the last getdents64 call
    size_t next = 0;          // the first of them not yet looked at
    bool listingDone = false;
    bool failed = false;     // the fd folder could not be opened or listed
    bool fresh = false;      // the process's first examination
    int64_t fileCount = -1;  // the fd folder's size when it was opened; -1: unknown
    uint64_t startedAt = 0;  // the refresh that opened it
    std::vector<int> driFds;
    bool Active() const { return pid >= 0; }
  };
  enum class Outcome { Done, OutOfBudget };

  bool OpensSinceLastRefresh();
  bool ListProcesses();
  void MergeListing();
  void MarkDue();
  bool Young(const Process& process) const;
  void Run(Examination& examination, Process* (DrmClientScanner::*next)(), int64_t limit);
  void RunPrompt(int64_t limit);
  void RunRotation();
  void RunCensus(int64_t limit);
  // The size of the process's fd folder, the number of its open files where
  // the kernel gives it; -1 when it gives none or the process is gone.
  int64_t FileCount(int pid);
  Process* FindProcess(int pid);
  Process* NextPrompt();
  Process* NextInRotation();
  bool Busy(int pid) const { return prompt_.pid == pid || rotation_.pid == pid; }
  void Start(Examination& examination, const Process& process);
  Outcome Continue(Examination& examination, int64_t limit);
  void Finish(Examination& examination);
  bool Spent(int64_t limit) const { return work_.Cost() >= limit; }
  void ForgetClientFilesOf(int pid);
  bool ReadClient(ClientFile& file, char* path, size_t pathSize, char* buffer, size_t bufferSize,
                  const std::function<void(const ClientReading&)>& visit);

  std::string procRoot_;
  std::string driFolder_;
  Clock clock_;
  FileDescriptor inotify_;
  int watch_ = -1;

  std::vector<Process> processes_;  // sorted by pid
  std::vector<Process> merged_;     // MergeListing's new table; reused
  std::vector<int> listing_;        // the latest listing, sorted; reused
  std::vector<ClientFile> clientFiles_;
  bool listedBefore_ = false;
  uint64_t refreshes_ = 0;
  Work work_;

  bool listingOwed_ = false;  // an open was seen but the listing failed

  Examination prompt_;
  std::vector<int> dueList_;  // pids due for a prompt look, in order
  size_t dueNext_ = 0;
  Examination rotation_;
  size_t rotationOwed_ = 0;  // examinations left in the round after the last open
  double rotationCredit_ = 0;
  int64_t lastRefreshMs_ = 0;
  int64_t rotationNext_ = 0;  // the rotation goes on at the first pid not below
  size_t censusOwed_ = 0;     // processes left to count after the last open
  int64_t censusNext_ = 0;    // the census goes on at the first pid not below
};
