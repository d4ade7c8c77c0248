#include "app/Pref.h"

#include <system_error>

#include "framework/Encodings.h"
#include "framework/FolderItem.h"
#include "framework/IOException.h"
#include "framework/Runtime.h"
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

// A failure of the file is told, never the end of the monitor.
void Tell(const std::string& what, const FolderItem& file, const IOException& failure) {
  const std::string reason = failure.ErrorNumber() != 0
                                 ? std::generic_category().message(failure.ErrorNumber())
                                 : failure.Message();
  RuntimeReportProblem(what + " \"" + file.NativePath() + "\": " + reason);
}

}  // namespace

void save() {
  RuntimeSetFailureStands(false);
  Ref<FolderItem> file = PreferencesFile();
  if (file.IsNil()) return;
  try {
    Ref<TextOutputStream> stream = file->CreateTextFile();
    if (stream.IsNil()) return;
    std::string line = "Settings=" + Settings;
    line = ConvertEncoding(line, Encodings::UTF8());
    stream->WriteLine(line);
    // Releasing the stream would put the new file in place too, but silently.
    stream->Close();
  } catch (const IOException& failure) {
    // The old file is still whole; the slider and Quit go on as after a save.
    Tell("Could not save the interval in", *file, failure);
    RuntimeSetFailureStands(true);
  }
}

void load() {
  Ref<FolderItem> file = PreferencesFile();
  if (file.IsNil()) return;
  Ref<TextInputStream> stream = file->OpenAsTextFile();
  if (stream.IsNil()) return;
  stream->Encoding = Encodings::UTF8();
  try {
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
  } catch (const IOException& failure) {
    // What the lines before the failure set stays, and Open goes on.
    Tell("Could not read the interval from", *file, failure);
  }
}

void SettingsInit() { Settings = ""; }

}  // namespace Pref
