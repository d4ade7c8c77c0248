// The preferences file as the program reads it at start, with any bytes in it:
// Pref::load must take them without failing, and what it takes must come
// back unchanged through a save and another load, as the next start would
// read it.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Pref.h"

namespace {

std::string preferencesFile;
std::string preferencesFolder;

void RemoveFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(preferencesFolder, ignored);
}

void WriteFile(const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(preferencesFile.c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  if (std::fclose(file) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ostrel-fuzz-pref-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  preferencesFolder = pattern;
  preferencesFile = preferencesFolder + "/Save State with Preferences File.pref";
  ::setenv("XDG_CONFIG_HOME", preferencesFolder.c_str(), 1);
  std::atexit(RemoveFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFile(data, size);
  const std::string untouched = "\x01untouched";
  Pref::Settings = untouched;
  Pref::load();
  if (Pref::Settings == untouched) return 0;  // no Settings line
  const std::string loaded = Pref::Settings;
  if (loaded.find_first_of("\r\n") != std::string::npos) std::abort();  // one line's value
  Pref::save();
  Pref::Settings = untouched;
  Pref::load();
  if (Pref::Settings != loaded) std::abort();
  return 0;
}
