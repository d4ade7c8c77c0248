#pragma once

#include <string>

// Where the benchmarks put their fixture trees: a folder on tmpfs, as sysfs
// and /proc are served from memory too, so that the figures measure the
// program's work and not a disk's. /dev/shm when it is a tmpfs, else TMPDIR
// (or /tmp); Note() says which and why.
class TmpfsFolder {
 public:
  TmpfsFolder();

  const std::string& Path() const { return path_; }
  bool IsTmpfs() const { return tmpfs_; }
  std::string Note() const;

 private:
  std::string path_;
  bool tmpfs_ = false;
};
