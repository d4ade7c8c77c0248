/*
 * Takes one GPU reading from the registry's performance statistics and spreads it over the
 * application object: the current clock, temperature and video memory, the maxima and their menu
 * line, the encoder and decoder flags, and the status item's title. Set mode overwrites the
 * maxima, while raise mode only lifts them. The status item must already exist, and in raise mode
 * so must the maxima line.
 */
#include "app/StatisticsReading.h"

#include <string>

#include "app/MaximaTitle.h"
#include "app/MyCocoamenuitem.h"
#include "framework/Dictionary.h"
#include "framework/Int64.h"
#include "framework/MsgBox.h"
#include "framework/Runtime.h"
#include "toolkit/IORegistryMBS.h"
#include "toolkit/NSStatusItemMBS.h"

const char* const kNoStatisticsMessage =
    "Can\u00b4t get the AMD PerformanceStatistics for that specific AMD GPU.";

namespace {

const char* const kCoreClock = "Core Clock(MHz)";
const char* const kTemperature = "Temperature(C)";
const char* const kVideoMemoryInUse = "inUseVidMemoryBytes";
const char* const kEncoderCommands = "HWChannel VCELLQ | Commands Submitted";
const char* const kEncoderLowLatencyCommands = "HWChannel UVDEncLLQ | Commands Submitted";
const char* const kDecoderCommands = "HWChannel UVDDec | Commands Submitted";
const char* const kLoad = "Device Utilization %";
const char* const kMemoryClock = "Memory Clock(MHz)";
const char* const kFanSpeed = "Fan Speed(RPM)";

int64_t ReadInteger(const Dictionary& statistics, const char* key) {
  return VariantToInt64(statistics.Value(key));
}

// Bytes to MB of 1000000 bytes, the fraction cut off.
int64_t Megabytes(double bytes) { return VariantToInt64(Variant(bytes / 1000000.0)); }

void SetMaxima(Ostrel& app) {
  app.maxGPUCLK = app.gpuclk;
  app.maxTemp = app.gputemp;
  app.maxGpuvramused = app.gpuvramused;
}

// Each lift retitles the line; a video-memory lift adds the " MB" unit, while a clock or
// temperature lift alone writes the three fields without it.
void RaiseMaxima(Ostrel& app) {
  if (app.maxGPUCLK < app.gpuclk) {
    app.maxGPUCLK = app.gpuclk;
    app.maxGPUvalues->Title(MaximaTitle(app, MaximaShape::ThreeFields));
  }
  if (app.maxTemp < app.gputemp) {
    app.maxTemp = app.gputemp;
    app.maxGPUvalues->Title(MaximaTitle(app, MaximaShape::ThreeFields));
  }
  if (app.maxGpuvramused < app.gpuvramused) {
    app.maxGpuvramused = app.gpuvramused;
    app.maxGPUvalues->Title(MaximaTitle(app, MaximaShape::ThreeFieldsWithUnit));
  }
}

bool EncoderBusy(const Dictionary& statistics) {
  // The second counter is asked only when the first one says nothing.
  return ReadInteger(statistics, kEncoderCommands) > 0 ||
         ReadInteger(statistics, kEncoderLowLatencyCommands) > 0;
}

// "Y" when busy, else "N".
std::string Flag(bool busy) { return std::string(1, busy ? 'Y' : 'N'); }

// With load 37, both flags N, clocks 1340/875, 61 C, 2147 MB and a fan at 1450 this gives "Load
// 37%   Dec N Enc N  GPU/VRAM 1340/875MHz  61C  VRAM used 2147MB 1450RPM"; the three spaces after
// % come from "% " plus "  Dec ".
std::string StatusTitle(const Ostrel& app, const Dictionary& statistics) {
  std::string title = "Load ";
  title += VariantToString(statistics.Value(kLoad));
  title += "% ";
  title += "  Dec ";
  title += app.dec_load;
  title += " Enc ";
  title += app.Enc_load;
  title += "  GPU/VRAM ";
  title += Int64ToText(app.gpuclk);
  title += "/";
  title += VariantToString(statistics.Value(kMemoryClock));
  title += "MHz  ";
  title += Int64ToText(app.gputemp);
  title += "C  ";
  title += "VRAM used ";
  title += Int64ToText(app.gpuvramused);
  title += "MB ";
  title += VariantToString(statistics.Value(kFanSpeed));
  title += "RPM";
  return title;
}

}  // namespace

void TakeStatisticsReading(Ostrel& app, ReadingMode mode) {
  // Reads the last GPU that CountGPUs found: with gpu_count 2 that is index 1.
  Ref<Dictionary> statistics = IORegistryMBS::PerformanceStatistics(app.gpu_count - 1);
  if (!statistics) {
    MsgBox(kNoStatisticsMessage);
    Quit(0);
  }
  app.gpuclk = ReadInteger(*statistics, kCoreClock);
  app.gputemp = ReadInteger(*statistics, kTemperature);
  // The byte count becomes whole megabytes; for example 2147483648 bytes give 2147.
  app.gpuvramused = Megabytes(VariantToDouble(statistics->Value(kVideoMemoryInUse)));
  if (mode == ReadingMode::Set) {
    SetMaxima(app);
  } else {
    RaiseMaxima(app);
  }
  // The flags are set after the maxima and before the title, which embeds them.
  app.Enc_load = Flag(EncoderBusy(*statistics));
  app.dec_load = Flag(ReadInteger(*statistics, kDecoderCommands) > 0);
  // Every key of the title is read before the status item is reached, so a
  // missing key ends the reading the same way whether or not the item is there.
  std::string title = StatusTitle(app, *statistics);
  app.s->Title(title);
}
