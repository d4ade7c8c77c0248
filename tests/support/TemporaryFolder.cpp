/*
 * Creates a uniquely named folder under the system temporary directory and removes it, with
 * everything inside, on destruction. Write, Read and Exists take names relative to the folder and
 * resolve them through Child. Write creates the folders above the file first, and Read gives an
 * empty string when nothing could be read.
 */
#include "support/TemporaryFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

TemporaryFolder::TemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ostrel-test-XXXXXX").string();
  // mkdtemp needs a writable, null-terminated buffer to rewrite the X's, hence the copy into a
  // vector.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
  path_ = buffer.data();
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  // Give back permissions a test took away, so everything can be removed.
  for (auto& entry : std::filesystem::recursive_directory_iterator(
           path_, std::filesystem::directory_options::skip_permission_denied, ignored)) {
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  // The iterator never yields the root itself, so its permissions are restored here.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void TemporaryFolder::Write(const std::string& name, const std::string& content) const {
  std::filesystem::create_directories(std::filesystem::path(Child(name)).parent_path());
  // The default output mode truncates, so an existing file is replaced rather than extended.
  std::ofstream(Child(name), std::ios::binary) << content;
}

std::string TemporaryFolder::Read(const std::string& name) const {
  std::ifstream in(Child(name), std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool TemporaryFolder::Exists(const std::string& name) const {
  return std::filesystem::exists(Child(name));
}
