#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

// A stand-in for /dev/dri beside a fixture tree: a folder with a renderD128
// file, which a "program" opens as one opens the device, for the scanner's
// watch to see. Absent() gives a path where no folder is, as on a machine
// whose device folder cannot be watched.
class DriFolderFixture {
 public:
  explicit DriFolderFixture(const std::string& root) : path_(root + "/dev/dri") {
    std::filesystem::create_directories(path_);
    std::ofstream(path_ + "/renderD128") << "";
  }

  const std::string& Path() const { return path_; }
  std::string Absent() const { return path_ + "-absent"; }

  void OpenDevice() const {
    int fd = ::open((path_ + "/renderD128").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
  }

 private:
  std::string path_;
};
