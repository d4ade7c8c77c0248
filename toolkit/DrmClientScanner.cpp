#include "toolkit/DrmClientScanner.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>

#include "framework/FileDescriptor.h"
#include "toolkit/DirectoryEntries.h"
#include "toolkit/SmallFile.h"

namespace {

constexpr std::string_view kDriDirectory = "/dev/dri/";

std::optional<int> DecimalNameValue(std::string_view name) {
  if (!IsDecimalName(name)) return std::nullopt;
  int value = 0;
  auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
  if (error != std::errc() || end != name.data() + name.size()) return std::nullopt;
  return value;
}

// The text up to its last line end: a file cut off by the buffer must not
// hand out the first digits of a longer number.
std::string_view WholeLines(const SmallFileRead& read) {
  if (!read.truncated) return read.text;
  size_t lastLineEnd = read.text.rfind('\n');
  return lastLineEnd == std::string_view::npos ? std::string_view()
                                               : read.text.substr(0, lastLineEnd + 1);
}

}  // namespace

DrmClientScanner::DrmClientScanner(std::string procRoot, std::string driFolder, Clock clock)
    : procRoot_(std::move(procRoot)), driFolder_(std::move(driFolder)), clock_(std::move(clock)) {}

void DrmClientScanner::Refresh() {
  ++refreshes_;
  work_ = {};
  int64_t now = clock_();
  bool opened = OpensSinceLastRefresh() || listingOwed_ || !listedBefore_;
  if (opened) {
    // A listing that fails tells nothing about which processes ended: keep
    // the table as it is until the next one works.
    listingOwed_ = !ListProcesses();
    if (!listingOwed_) {
      // The processes of the first listing are examined once each anyway.
      if (listedBefore_) {
        rotationOwed_ = processes_.size();
        // Only an open seen makes the census worth its cost.
        if (Watching()) censusOwed_ = processes_.size();
      }
      MergeListing();
      MarkDue();
      listedBefore_ = true;
    }
  }
  if (rotationOwed_ > 0) {
    double elapsed =
        static_cast<double>(std::clamp<int64_t>(now - lastRefreshMs_, 0, kRotationPeriodMs));
    auto round = static_cast<double>(processes_.size());
    rotationCredit_ = std::min(round, rotationCredit_ + elapsed * round / kRotationPeriodMs);
  } else {
    rotationCredit_ = 0;
  }
  lastRefreshMs_ = now;
  // Prompt looks and the census share two thirds of the budget, the census
  // sure of a twelfth; the rotation is sure of the last third.
  RunPrompt(kBudget * 7 / 12);
  RunCensus(kBudget * 2 / 3);
  RunPrompt(kBudget * 2 / 3);  // the processes the census found changed among them
  RunRotation();
  RunPrompt(kBudget);
}

// Whether a file in the device folder was opened since the last refresh, or
// nothing can be known of it (no watch, a new one, events lost).
bool DrmClientScanner::OpensSinceLastRefresh() {
  if (!inotify_.IsOpen()) inotify_.Reset(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  if (!inotify_.IsOpen()) return true;
  if (watch_ < 0) {
    watch_ = ::inotify_add_watch(inotify_.Get(), driFolder_.c_str(), IN_OPEN | IN_ONLYDIR);
    return true;
  }
  bool opened = false;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    ssize_t got = ::read(inotify_.Get(), buffer, sizeof buffer);
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      // The folder itself or its subfolders (by-path) listed is no device opened.
      if ((event->mask & IN_OPEN) && !(event->mask & IN_ISDIR)) opened = true;
      if (event->mask & IN_Q_OVERFLOW) opened = true;
      if (event->mask & IN_IGNORED) {  // the folder went away
        watch_ = -1;
        opened = true;
      }
    }
  }
  return opened;
}

bool DrmClientScanner::ListProcesses() {
  FileDescriptor proc(::open(procRoot_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!proc.IsOpen()) return false;
  listing_.clear();
  bool listed = ForEachDirectoryEntry(proc.Get(), [this](std::string_view name) {
    ++work_.entriesListed;
    if (auto pid = DecimalNameValue(name)) listing_.push_back(*pid);
  });
  // ForEachDirectoryEntry's buffer holds about 500 processes per call.
  work_.foldersListed += 1 + static_cast<int64_t>(listing_.size() / 500);
  std::sort(listing_.begin(), listing_.end());
  return listed;
}

void DrmClientScanner::MergeListing() {
  std::vector<Process>& merged = merged_;
  merged.clear();
  auto forget = [this](int pid) {
    ForgetClientFilesOf(pid);
    for (Examination* examination : {&prompt_, &rotation_}) {
      if (examination->pid == pid) *examination = Examination();
    }
  };
  auto known = processes_.begin();
  for (int pid : listing_) {
    while (known != processes_.end() && known->pid < pid) forget((known++)->pid);
    if (known != processes_.end() && known->pid == pid) {
      merged.push_back(*known++);
    } else {
      merged.push_back({pid, listedBefore_ ? refreshes_ : 0});
      ++work_.freshEntriesListed;
    }
  }
  for (; known != processes_.end(); ++known) forget(known->pid);
  std::swap(processes_, merged);
}

bool DrmClientScanner::Young(const Process& process) const {
  return process.listedNewAt > 0 && refreshes_ - process.listedNewAt < kYoungRefreshes;
}

// Known clients first, then the young processes never looked at, then the
// young ones' later looks.
void DrmClientScanner::MarkDue() {
  dueList_.clear();
  dueNext_ = 0;
  // ReadClients forgets closed files without telling the table.
  std::vector<int> clients;
  for (const ClientFile& file : clientFiles_) clients.push_back(file.pid);
  std::sort(clients.begin(), clients.end());
  for (Process& process : processes_) {
    process.due = false;
    process.client = std::binary_search(clients.begin(), clients.end(), process.pid);
  }
  auto rank = [this](const Process& process) {
    if (process.client) return 0;
    if (!Young(process)) return -1;
    return process.examined ? 2 : 1;
  };
  for (int wanted : {0, 1, 2}) {
    for (Process& process : processes_) {
      if (rank(process) != wanted) continue;
      process.due = true;
      dueList_.push_back(process.pid);
    }
  }
}

DrmClientScanner::Process* DrmClientScanner::FindProcess(int pid) {
  auto found = std::lower_bound(processes_.begin(), processes_.end(), pid,
                                [](const Process& p, int wanted) { return p.pid < wanted; });
  return found != processes_.end() && found->pid == pid ? &*found : nullptr;
}

DrmClientScanner::Process* DrmClientScanner::NextPrompt() {
  while (dueNext_ < dueList_.size()) {
    Process* process = FindProcess(dueList_[dueNext_++]);
    if (process && process->due && !Busy(process->pid)) return process;
  }
  return nullptr;
}

// Goes on with the examination under way, and starts the next ones that
// `next` gives, until none is left or `limit` is spent.
void DrmClientScanner::Run(Examination& examination, Process* (DrmClientScanner::*next)(),
                           int64_t limit) {
  while (!Spent(limit)) {
    if (!examination.Active()) {
      Process* process = (this->*next)();
      if (!process) return;
      Start(examination, *process);
    }
    if (Continue(examination, limit) == Outcome::OutOfBudget) return;
    Finish(examination);
  }
}

void DrmClientScanner::RunPrompt(int64_t limit) {
  Run(prompt_, &DrmClientScanner::NextPrompt, limit);
}

void DrmClientScanner::RunRotation() { Run(rotation_, &DrmClientScanner::NextInRotation, kBudget); }

// Counts the open files of the processes in pid order, from where the census
// stopped, and makes those whose number changed since their examination due
// for a prompt look. Processes looked at anyway (due, young, clients, never
// examined) and those whose number the kernel does not give are passed over.
void DrmClientScanner::RunCensus(int64_t limit) {
  while (censusOwed_ > 0 && !Spent(limit) && !processes_.empty()) {
    --censusOwed_;
    auto next = std::lower_bound(processes_.begin(), processes_.end(), censusNext_,
                                 [](const Process& p, int64_t pid) { return p.pid < pid; });
    Process& process = next == processes_.end() ? processes_.front() : *next;
    censusNext_ = int64_t{process.pid} + 1;
    if (!process.examined || process.fileCount < 0 || process.due || process.client ||
        Young(process) || Busy(process.pid)) {
      continue;
    }
    int64_t count = FileCount(process.pid);
    if (count >= 0 && count != process.fileCount) {
      process.due = true;
      dueList_.push_back(process.pid);
    }
  }
}

int64_t DrmClientScanner::FileCount(int pid) {
  char path[PATH_MAX];
  std::snprintf(path, sizeof path, "%s/%d/fd", procRoot_.c_str(), pid);
  ++work_.foldersCounted;
  struct stat status;
  if (::stat(path, &status) != 0 || status.st_size <= 0) return -1;
  return status.st_size;
}

// The next process in pid order, from where the rotation stopped, that is
// neither due for a prompt look nor young nor a client: one never examined at
// once, another as the round's pace allows.
DrmClientScanner::Process* DrmClientScanner::NextInRotation() {
  if (processes_.empty()) return nullptr;
  auto start = std::lower_bound(processes_.begin(), processes_.end(), rotationNext_,
                                [](const Process& p, int64_t pid) { return p.pid < pid; });
  size_t count = processes_.size();
  auto offset = static_cast<size_t>(start - processes_.begin());
  for (size_t step = 0; step < count; ++step) {
    Process& process = processes_[(offset + step) % count];
    if (process.due || process.client || Young(process) || Busy(process.pid)) continue;
    if (process.examined) {
      if (rotationOwed_ == 0 || rotationCredit_ < 1) return nullptr;
      rotationCredit_ -= 1;
      --rotationOwed_;
    }
    rotationNext_ = int64_t{process.pid} + 1;
    return &process;
  }
  return nullptr;
}

void DrmClientScanner::Start(Examination& examination, const Process& process) {
  examination = Examination();
  examination.pid = process.pid;
  examination.fresh = !process.examined;
  examination.startedAt = refreshes_;
  char path[PATH_MAX];
  std::snprintf(path, sizeof path, "%s/%d/fd", procRoot_.c_str(), process.pid);
  ++work_.foldersOpened;
  examination.folder.Reset(::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // Ended meanwhile, or not ours to look into.
  if (!examination.folder.IsOpen()) {
    examination.failed = examination.listingDone = true;
    return;
  }
  // Taken before the listing: a file opened meanwhile makes the next census
  // look again, never miss it.
  struct stat status;
  if (::fstat(examination.folder.Get(), &status) == 0 && status.st_size > 0) {
    examination.fileCount = status.st_size;
  }
}

// Looks at the fds listed and lists more until the folder ends or `limit` is
// spent. The fds come from getdents64 a buffer at a time; the kernel keeps
// the folder's position, and the fds of the buffer not yet looked at wait.
DrmClientScanner::Outcome DrmClientScanner::Continue(Examination& examination, int64_t limit) {
  for (;;) {
    while (examination.next < examination.listed.size()) {
      if (Spent(limit)) return Outcome::OutOfBudget;
      int fd = examination.listed[examination.next++];
      char name[16];
      *std::to_chars(name, name + sizeof name - 1, fd).ptr = '\0';
      char target[64];
      ++work_.linksRead;
      ssize_t length = ::readlinkat(examination.folder.Get(), name, target, sizeof target);
      if (length >= static_cast<ssize_t>(kDriDirectory.size()) &&
          std::string_view(target, kDriDirectory.size()) == kDriDirectory) {
        examination.driFds.push_back(fd);
      }
    }
    if (examination.listingDone) return Outcome::Done;
    if (Spent(limit)) return Outcome::OutOfBudget;
    // A small buffer, so that one call does not overrun the budget by much.
    alignas(8) char buffer[4096];
    ++work_.foldersListed;
    ssize_t got = ::getdents64(examination.folder.Get(), buffer, sizeof buffer);
    examination.listed.clear();
    examination.next = 0;
    if (got <= 0) {
      examination.failed = got < 0;
      examination.listingDone = true;
      examination.folder.Reset();
      continue;
    }
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
      at += entry->d_reclen;
      ++work_.entriesListed;
      if (examination.fresh) ++work_.freshEntriesListed;
      if (auto fd = DecimalNameValue(entry->d_name)) examination.listed.push_back(*fd);
    }
  }
}

void DrmClientScanner::Finish(Examination& examination) {
  const bool spreadByRotation = &examination == &rotation_ && examination.startedAt != refreshes_;
  Examination done = std::move(examination);
  examination = Examination();
  Process* process = FindProcess(done.pid);
  if (!process) return;
  process->due = false;
  if (done.failed) {
    process->examined = true;  // not to be tried again and again
    return;
  }
  // A process first listed in this refresh or the one before, after an
  // earlier listing: whatever it holds was opened after the query before.
  bool recent =
      !process->examined && process->listedNewAt > 0 && refreshes_ - process->listedNewAt <= 1;
  process->examined = true;
  process->fileCount = done.fileCount;
  int pid = done.pid;
  // Files opened or closed while the rotation's examination went on over
  // refreshes may lie behind the place it had reached: one prompt look more,
  // which a process that opens and closes files all the time does not turn
  // into a loop.
  if (spreadByRotation && done.fileCount >= 0 && FileCount(pid) != done.fileCount) {
    process->due = true;
    dueList_.push_back(pid);
  }
  const std::vector<int>& driFds = done.driFds;
  std::erase_if(clientFiles_, [&](const ClientFile& file) {
    return file.pid == pid && std::find(driFds.begin(), driFds.end(), file.fd) == driFds.end();
  });
  for (int fd : driFds) {
    bool known = std::any_of(clientFiles_.begin(), clientFiles_.end(),
                             [&](const ClientFile& f) { return f.pid == pid && f.fd == fd; });
    if (known) continue;
    char path[PATH_MAX];
    std::snprintf(path, sizeof path, "%s/%d/fdinfo/%d", procRoot_.c_str(), pid, fd);
    char buffer[8192];
    ++work_.fdinfoRead;
    SmallFileRead read = ReadSmallFile(AT_FDCWD, path, buffer, sizeof buffer);
    if (!read.Ok()) continue;
    DrmFdinfo info = ParseFdinfo(WholeLines(read));
    if (info.pdev.empty()) continue;
    clientFiles_.push_back({pid, fd, std::string(info.pdev), recent});
  }
  process->client = std::any_of(clientFiles_.begin(), clientFiles_.end(),
                                [pid](const ClientFile& file) { return file.pid == pid; });
}

void DrmClientScanner::ForgetClientFilesOf(int pid) {
  std::erase_if(clientFiles_, [pid](const ClientFile& file) { return file.pid == pid; });
}
void DrmClientScanner::ReadClients(std::string_view pdev,
                                   const std::function<void(const ClientReading&)>& visit) {
  char path[PATH_MAX];
  char buffer[8192];
  size_t kept = 0;
  for (size_t i = 0; i < clientFiles_.size(); ++i) {
    ClientFile& file = clientFiles_[i];
    if (file.pdev == pdev && !ReadClient(file, path, sizeof path, buffer, sizeof buffer, visit)) {
      continue;  // forgotten
    }
    if (kept != i) clientFiles_[kept] = std::move(file);
    ++kept;
  }
  clientFiles_.resize(kept);
}

bool DrmClientScanner::ReadClient(ClientFile& file, char* path, size_t pathSize, char* buffer,
                                  size_t bufferSize,
                                  const std::function<void(const ClientReading&)>& visit) {
  std::snprintf(path, pathSize, "%s/%d/fdinfo/%d", procRoot_.c_str(), file.pid, file.fd);
  SmallFileRead read = ReadSmallFile(AT_FDCWD, path, buffer, bufferSize);
  if (!read.Ok()) return false;  // closed, or the process ended
  DrmFdinfo info = ParseFdinfo(WholeLines(read));
  if (info.pdev.empty()) return false;  // the fd number now holds another file
  if (info.pdev != file.pdev) {
    // The fd number was reused for another GPU's device: that GPU's query reads it.
    file.pdev = std::string(info.pdev);
    file.openedSinceEarlierRefresh = false;
    return true;
  }
  visit({file.pid, file.fd, info, std::exchange(file.openedSinceEarlierRefresh, false)});
  return true;
}

std::vector<std::pair<int, int>> DrmClientScanner::KnownClientFiles() const {
  std::vector<std::pair<int, int>> files;
  for (const ClientFile& file : clientFiles_) files.emplace_back(file.pid, file.fd);
  return files;
}
