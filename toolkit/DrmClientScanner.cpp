#include "toolkit/DrmClientScanner.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>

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

DrmClientScanner::DrmClientScanner(std::string procRoot) : procRoot_(std::move(procRoot)) {}

void DrmClientScanner::Refresh() {
  // A listing that fails tells nothing about which processes ended: keep the
  // table as it is until the next one works.
  if (!ListProcesses()) return;
  ++refreshes_;
  MergeListing();
  ExamineDue();
  listedBefore_ = true;
}

bool DrmClientScanner::ListProcesses() {
  FileDescriptor proc(::open(procRoot_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!proc.IsOpen()) return false;
  listing_.clear();
  bool listed = ForEachDirectoryEntry(proc.Get(), [this](std::string_view name) {
    if (auto pid = DecimalNameValue(name)) listing_.push_back(*pid);
  });
  std::sort(listing_.begin(), listing_.end());
  return listed;
}

void DrmClientScanner::MergeListing() {
  std::vector<Process>& merged = merged_;
  merged.clear();
  newPids_.clear();
  auto known = processes_.begin();
  for (int pid : listing_) {
    while (known != processes_.end() && known->pid < pid) {
      ForgetClientFilesOf(known->pid);
      ++known;
    }
    if (known != processes_.end() && known->pid == pid) {
      merged.push_back(*known++);
    } else {
      // The processes of the first listing have run for a while already:
      // one look each, then their turns in the rotation.
      merged.push_back({pid, listedBefore_ ? kYoungRefreshes : 1, 0});
      if (listedBefore_) newPids_.push_back(pid);
    }
  }
  for (; known != processes_.end(); ++known) ForgetClientFilesOf(known->pid);
  std::swap(processes_, merged);
}

void DrmClientScanner::ExamineDue() {
  // Processes never examined first, then the young ones' second looks.
  size_t youngExamined = 0;
  for (bool neverExamined : {true, false}) {
    for (Process& process : processes_) {
      if (youngExamined == kNewPerRefresh) break;
      if (process.youngRefreshesLeft == 0 || process.examinedAt == refreshes_ ||
          (process.examinedAt == 0) != neverExamined) {
        continue;
      }
      bool firstListing =
          neverExamined && std::binary_search(newPids_.begin(), newPids_.end(), process.pid);
      Examine(process.pid, firstListing);
      process.examinedAt = refreshes_;
      --process.youngRefreshesLeft;
      ++youngExamined;
    }
  }
  // The grown-up processes in turn, from where the last refresh stopped.
  std::array<int, kRotatingSlice> slice;
  size_t sliceSize = 0;
  auto start = std::lower_bound(processes_.begin(), processes_.end(), rotationNext_,
                                [](const Process& p, int pid) { return p.pid < pid; });
  size_t count = processes_.size();
  size_t offset = static_cast<size_t>(start - processes_.begin());
  for (size_t step = 0; step < count && sliceSize < kRotatingSlice; ++step) {
    Process& process = processes_[(offset + step) % count];
    if (process.youngRefreshesLeft == 0 && process.examinedAt != refreshes_) {
      process.examinedAt = refreshes_;
      slice[sliceSize++] = process.pid;
    }
    rotationNext_ = process.pid + 1;
  }
  for (size_t i = 0; i < sliceSize; ++i) Examine(slice[i], false);
}

void DrmClientScanner::Examine(int pid, bool firstListing) {
  char path[PATH_MAX];
  std::snprintf(path, sizeof path, "%s/%d/fd", procRoot_.c_str(), pid);
  FileDescriptor fds(::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fds.IsOpen()) return;  // ended meanwhile, or not ours to look into

  std::vector<int>& driFds = driFds_;
  driFds.clear();
  bool listed = ForEachDirectoryEntry(fds.Get(), [&](std::string_view name) {
    auto fd = DecimalNameValue(name);
    if (!fd) return;
    char target[64];
    ssize_t length = ::readlinkat(fds.Get(), name.data(), target, sizeof target);
    if (length >= static_cast<ssize_t>(kDriDirectory.size()) &&
        std::string_view(target, kDriDirectory.size()) == kDriDirectory) {
      driFds.push_back(*fd);
    }
  });
  if (!listed) return;

  std::erase_if(clientFiles_, [&](const ClientFile& file) {
    return file.pid == pid && std::find(driFds.begin(), driFds.end(), file.fd) == driFds.end();
  });
  for (int fd : driFds) {
    bool known = std::any_of(clientFiles_.begin(), clientFiles_.end(),
                             [&](const ClientFile& f) { return f.pid == pid && f.fd == fd; });
    if (known) continue;
    std::snprintf(path, sizeof path, "%s/%d/fdinfo/%d", procRoot_.c_str(), pid, fd);
    char buffer[8192];
    SmallFileRead read = ReadSmallFile(AT_FDCWD, path, buffer, sizeof buffer);
    if (!read.Ok()) continue;
    DrmFdinfo info = ParseFdinfo(WholeLines(read));
    if (info.pdev.empty()) continue;
    clientFiles_.push_back({pid, fd, std::string(info.pdev), firstListing});
  }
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
