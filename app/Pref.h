#pragma once

#include <string>

// Keeps the refresh interval between runs: the interval text, and the
// one-line file in the user's preferences folder that holds it.
namespace Pref {

// The interval text: as the program writes it, the slider's value in
// milliseconds; after load whatever the file gave, unchecked.
extern std::string Settings;

// Replaces the file with the single line "Settings=" and the interval text.
// No preferences folder, or a file that cannot be created, is passed over
// silently. A failure while writing leaves the earlier file whole and is told
// on standard error; the run then ends with status 1 unless a later save
// works. Never ends the monitor.
void save();
// Sets the interval text from the last "Settings" line of the file; leaves it
// as it is when there is no preferences folder, no file or no such line. A
// read error is told on standard error, after the lines before it have had
// their effect.
void load();
// Initialiser of the interval text: it starts empty.
void SettingsInit();

}  // namespace Pref
