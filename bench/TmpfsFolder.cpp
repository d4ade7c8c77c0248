/*
 * Chooses the folder for benchmark fixtures once, at construction: /dev/shm if statfs reports it
 * as tmpfs, else TMPDIR or /tmp, recording for Note whether that fallback is tmpfs.
 */
#include "bench/TmpfsFolder.h"

#include <linux/magic.h>
#include <sys/vfs.h>

#include <cstdlib>

namespace {

bool OnTmpfs(const std::string& path) {
  struct statfs info {};
  return ::statfs(path.c_str(), &info) == 0 && info.f_type == TMPFS_MAGIC;
}

}  // namespace

TmpfsFolder::TmpfsFolder() {
  if (OnTmpfs("/dev/shm")) {
    path_ = "/dev/shm";
    tmpfs_ = true;
    return;
  }
  const char* tmp = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset, so path_ is never empty.
  path_ = tmp && *tmp ? tmp : "/tmp";
  tmpfs_ = OnTmpfs(path_);
}

std::string TmpfsFolder::Note() const {
  if (tmpfs_) return path_ + " (tmpfs)";
  return path_ +
         " (not tmpfs: /dev/shm is missing or not a tmpfs, so the files sit in the "
         "page cache of a disk file system; expect slightly dearer opens)";
}
