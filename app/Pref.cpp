#include "app/Pref.h"

#include "framework/Encodings.h"
#include "framework/FolderItem.h"
#include "framework/SpecialFolder.h"
#include "framework/TextFunctions.h"

namespace Pref {

std::string Settings;

namespace {

const char* const kFileName = "Save State with Preferences File.pref";

// The file's item in the preferences folder; Nil when there is no such
// folder (no home folder to be found), which is passed over as a file that
// cannot be had.
Ref<FolderItem> PreferencesFile() {
  Ref<FolderItem> folder = SpecialFolder::Preferences();
  if (folder.IsNil()) return nullptr;
  return folder->Child(kFileName, true);
}

}  // namespace

void save() {
  Ref<FolderItem> file = PreferencesFile();
  if (file.IsNil()) return;
  Ref<TextOutputStream> stream = file->CreateTextFile();
  if (stream.IsNil()) return;
  std::string line = "Settings=" + Settings;
  line = ConvertEncoding(line, Encodings::UTF8());
  stream->WriteLine(line);
  // Releasing the stream puts the new file in place.
}

void load() {
  Ref<FolderItem> file = PreferencesFile();
  if (file.IsNil()) return;
  Ref<TextInputStream> stream = file->OpenAsTextFile();
  if (stream.IsNil()) return;
  stream->Encoding = Encodings::UTF8();
  while (!stream->EOF()) {
    const std::string line = stream->ReadLine(nullptr);
    const int64_t position = InStr(0, line, "=");
    if (position > 0) {
      // Neither side is trimmed; a later "Settings" line replaces an earlier one.
      const std::string key = Left(line, position - 1);
      const std::string value = Mid(line, position + 1);
      if (key == "Settings") Settings = value;
    }
  }
}

void SettingsInit() { Settings = ""; }

}  // namespace Pref
