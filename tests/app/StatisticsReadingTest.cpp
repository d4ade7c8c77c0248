/*
 * Checks TakeStatisticsReading against an in-memory registry. A reading asks for the statistics of
 * GPU gpu_count - 1, fills the current clock, temperature, video memory and encoder and decoder
 * flags, then builds and sets the status title. In Set mode the maxima are copied from the
 * reading; in Raise mode each one that grows is raised and the maxima line retitled. The fixture
 * gives the application a recording status item, a recording maxima item and gpu_count 1, so every
 * reading asks for GPU 0.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/MaximaTitle.h"
#include "app/Ostrel.h"
#include "app/StatisticsReading.h"
#include "framework/EndException.h"
#include "framework/RuntimeException.h"
#include "support/RuntimeTest.h"
#include "support/StatisticsFixture.h"
#include "toolkit/IORegistryMBS.h"
#include "toolkit/InMemoryRegistry.h"

namespace {

// The reference statistics give Enc Y and Dec N; this title is 75 characters long.
const std::string kReferenceTitle =
    "Load 37%   Dec N Enc Y  GPU/VRAM 1340/875MHz  61C  VRAM used 2147MB 1450RPM";

class StatisticsReadingTest : public RuntimeTest {
 protected:
  // The registry is installed before any reading, and gpu_count 1 makes the reading ask for index
  // 0.
  void SetUp() override {
    RuntimeTest::SetUp();
    registry = std::make_shared<InMemoryRegistry>();
    IORegistryMBS::InstallRegistry(registry);
    app = NewObject<Ostrel>();
    statusItem = NewObject<RecordingStatusItem>();
    maximaLine = NewObject<RecordingMenuItem>();
    app->s = statusItem;
    app->maxGPUvalues = maximaLine;
    app->gpu_count = 1;
  }
  // Taking the registry out keeps later tests from seeing this one's statistics.
  void TearDown() override {
    IORegistryMBS::InstallRegistry(nullptr);
    RuntimeTest::TearDown();
  }

  // Takes a reading of the statistics at GPU 0.
  void Read(const Dictionary& statistics, ReadingMode mode) {
    // Set replaces whatever GPU 0 held, so each reading sees exactly this dictionary.
    registry->Set(0, statistics);
    TakeStatisticsReading(*app, mode);
  }

  // Takes and returns by value, so calls nest to change several keys without touching the caller's
  // dictionary.
  static Dictionary With(Dictionary statistics, const char* key, Variant value) {
    statistics.Value(key, std::move(value));
    return statistics;
  }

  std::shared_ptr<InMemoryRegistry> registry;
  Ref<Ostrel> app;
  Ref<RecordingStatusItem> statusItem;
  Ref<RecordingMenuItem> maximaLine;
};

}  // namespace

TEST_F(StatisticsReadingTest, ReferenceReadingGivesTheExactStatusTitle) {
  Read(ReferenceStatistics(), ReadingMode::Set);
  EXPECT_EQ(kReferenceTitle.size(), 75u);
  ASSERT_EQ(statusItem->titles.size(), 1u);
  EXPECT_EQ(statusItem->titles[0], kReferenceTitle);
  EXPECT_EQ(app->gpuclk, 1340);
  EXPECT_EQ(app->gputemp, 61);
  EXPECT_EQ(app->gpuvramused, 2147);
  EXPECT_EQ(app->Enc_load, "Y");
  EXPECT_EQ(app->dec_load, "N");
}

// Text goes in as is: an empty load leaves "Load %", and " 9x" gives two spaces before 9xRPM.
TEST_F(StatisticsReadingTest, TextValuesAreInsertedUnchangedEvenWhenEmpty) {
  Dictionary statistics = ReferenceStatistics();
  statistics.Value("Device Utilization %", "");
  statistics.Value("Memory Clock(MHz)", "");
  statistics.Value("Fan Speed(RPM)", " 9x");
  Read(statistics, ReadingMode::Set);
  EXPECT_EQ(statusItem->Title(),
            "Load %   Dec N Enc Y  GPU/VRAM 1340/MHz  61C  VRAM used 2147MB  9xRPM");
}

// Set overwrites the maxima even when that lowers them, e.g. 5000 becomes 1340, and writes no
// maxima title.
TEST_F(StatisticsReadingTest, SetModeCopiesTheReadingWithoutComparingOrRetitling) {
  app->maxGPUCLK = 5000;
  app->maxTemp = 99;
  app->maxGpuvramused = 8000;
  Read(ReferenceStatistics(), ReadingMode::Set);
  EXPECT_EQ(app->maxGPUCLK, 1340);
  EXPECT_EQ(app->maxTemp, 61);
  EXPECT_EQ(app->maxGpuvramused, 2147);
  EXPECT_TRUE(maximaLine->titles.empty());
}

// In Raise mode clock, temperature and video memory are compared in that order and each strict
// rise writes one maxima title. Only a video-memory rise uses the " MB" shape: 3000000000 bytes /
// 1000000 gives 3000 MB.
TEST_F(StatisticsReadingTest, RaisesRetitleTheMaximaLineOncePerRaiseInOrder) {
  Read(ReferenceStatistics(), ReadingMode::Set);
  // Clock and temperature both rise: the first title still shows the old temperature.
  Dictionary hotter = With(With(ReferenceStatistics(), "Core Clock(MHz)", int64_t{1400}),
                           "Temperature(C)", int64_t{70});
  Read(hotter, ReadingMode::Raise);
  EXPECT_EQ(maximaLine->titles,
            (std::vector<std::string>{"Max Temp: 61  Max CLK: 1400  Max VRAM used: 2147",
                                      "Max Temp: 70  Max CLK: 1400  Max VRAM used: 2147"}));
  // Video memory rises: " MB" comes.
  Read(With(hotter, "inUseVidMemoryBytes", int64_t{3000000000}), ReadingMode::Raise);
  EXPECT_EQ(maximaLine->Title(), "Max Temp: 70  Max CLK: 1400  Max VRAM used: 3000 MB");
  // Equal values raise nothing and leave the line alone.
  size_t written = maximaLine->titles.size();
  Read(With(hotter, "inUseVidMemoryBytes", int64_t{3000000000}), ReadingMode::Raise);
  EXPECT_EQ(maximaLine->titles.size(), written);
  // Only the temperature rises: " MB" goes again.
  Read(With(hotter, "Temperature(C)", int64_t{71}), ReadingMode::Raise);
  EXPECT_EQ(maximaLine->Title(), "Max Temp: 71  Max CLK: 1400  Max VRAM used: 3000");
  EXPECT_EQ(app->maxGpuvramused, 3000);
  // Every reading sets the status title again, changed or not.
  EXPECT_EQ(statusItem->titles.size(), 5u);
}

// From all zero, the clock rise comes first and shows temperature and video memory still at 0; the
// third title comes from the video-memory rise and carries " MB".
TEST_F(StatisticsReadingTest, AllThreeRisingAfterAResetWritesThreeTitles) {
  Read(ReferenceStatistics(), ReadingMode::Set);
  app->maxGPUCLK = app->maxTemp = app->maxGpuvramused = 0;
  Read(ReferenceStatistics(), ReadingMode::Raise);
  ASSERT_EQ(maximaLine->titles.size(), 3u);
  EXPECT_EQ(maximaLine->titles[0], "Max Temp: 0  Max CLK: 1340  Max VRAM used: 0");
  EXPECT_EQ(maximaLine->titles[2], "Max Temp: 61  Max CLK: 1340  Max VRAM used: 2147 MB");
}

// -5 is below the 0 maximum and 0 equals it, so nothing rises: the comparisons are strict and
// signed, though the current clock still takes -5.
TEST_F(StatisticsReadingTest, ComparisonsAreSigned) {
  Dictionary cold = ReferenceStatistics();
  cold.Value("Core Clock(MHz)", int64_t{-5});
  cold.Value("Temperature(C)", int64_t{0});
  cold.Value("inUseVidMemoryBytes", int64_t{0});
  Read(cold, ReadingMode::Raise);
  EXPECT_EQ(app->maxGPUCLK, 0);
  EXPECT_EQ(app->gpuclk, -5);
  EXPECT_TRUE(maximaLine->titles.empty());
}

TEST_F(StatisticsReadingTest, VideoMemoryIsCutToDecimalMegabytes) {
  const struct {
    Variant bytes;
    int64_t megabytes;
  } cases[] = {{int64_t{999999}, 0},  {int64_t{1000000}, 1},
               {int64_t{1999999}, 1}, {int64_t{2147483648}, 2147},
               {2147483648.0, 2147},  {"5000000", 5},
               {-1500000.0, -1},      {1e300, INT64_MAX}};
  for (const auto& [bytes, megabytes] : cases) {
    Read(With(ReferenceStatistics(), "inUseVidMemoryBytes", bytes), ReadingMode::Set);
    EXPECT_EQ(app->gpuvramused, megabytes) << VariantToString(bytes);
  }
}

// The encoder flag is Y when the first counter is above zero, and only otherwise is the second one
// read; the decoder flag is Y when its counter is above zero, and negative counts give N.
TEST_F(StatisticsReadingTest, FlagsFollowTheCountersInKeyOrder) {
  const struct {
    Variant first;
    Variant second;  // nil: the key is absent
    Variant decoder;
    const char* encoder;
    const char* decoderFlag;
  } cases[] = {
      {int64_t{7}, Variant(), int64_t{0}, "Y", "N"},  // second key never read
      {int64_t{0}, int64_t{3}, int64_t{1}, "Y", "Y"},
      {int64_t{0}, int64_t{0}, int64_t{-1}, "N", "N"},
      {int64_t{0}, int64_t{-4}, int64_t{2}, "N", "Y"},
      {int64_t{-3}, int64_t{0}, int64_t{0}, "N", "N"},
  };
  for (const auto& testCase : cases) {
    Dictionary statistics = ReferenceStatistics();
    statistics.Value("HWChannel VCELLQ | Commands Submitted", testCase.first);
    if (!testCase.second.IsNil()) {
      statistics.Value("HWChannel UVDEncLLQ | Commands Submitted", testCase.second);
    }
    statistics.Value("HWChannel UVDDec | Commands Submitted", testCase.decoder);
    Read(statistics, ReadingMode::Set);
    EXPECT_EQ(app->Enc_load, testCase.encoder) << VariantToString(testCase.first);
    EXPECT_EQ(app->dec_load, testCase.decoderFlag) << VariantToString(testCase.decoder);
  }
}

// The index is gpu_count - 1 with no range check, down to -1 when gpu_count is 0, and each reading
// asks exactly once.
TEST_F(StatisticsReadingTest, AsksForTheLastCountedIndexUnchecked) {
  const struct {
    int64_t gpuCount;
    int64_t index;
  } cases[] = {{0, -1}, {1, 0}, {2, 1}, {3, 2}};
  for (const auto& [gpuCount, index] : cases) {
    registry = std::make_shared<InMemoryRegistry>();
    IORegistryMBS::InstallRegistry(registry);
    registry->Set(index, ReferenceStatistics());
    app->gpu_count = gpuCount;
    TakeStatisticsReading(*app, ReadingMode::Set);
    EXPECT_EQ(registry->QueriesFor(index), 1) << gpuCount;
    EXPECT_EQ(statusItem->Title(), kReferenceTitle);
  }
}

// Both modes run from a fresh fixture, so the message list starts empty each time.
TEST_F(StatisticsReadingTest, NoStatisticsShowsTheMessageAndQuitsChangingNothing) {
  for (ReadingMode mode : {ReadingMode::Set, ReadingMode::Raise}) {
    RuntimeTest::TearDown();
    SetUp();
    // gpu_count 2 asks for index 1, which holds nothing.
    app->gpu_count = 2;  // GPUs at 0 and 2: index 1 has none
    registry->Set(0, ReferenceStatistics());
    registry->Set(2, ReferenceStatistics());
    app->gpuclk = 11;
    app->maxTemp = 12;
    app->Enc_load = "N";
    try {
      TakeStatisticsReading(*app, mode);
      ADD_FAILURE() << "the reading went on without statistics";
    } catch (const EndException& end) {
      // The end carries exit status 0, and no field or title changes before it.
      EXPECT_EQ(end.ExitCode(), 0);
    }
    ASSERT_EQ(screen->messages.size(), 1u);
    EXPECT_EQ(screen->messages[0],
              "Can\xc2\xb4t get the AMD PerformanceStatistics for that specific AMD GPU.");
    // The size is counted in bytes, not characters.
    EXPECT_EQ(screen->messages[0].size(), 67u);
    EXPECT_EQ(RuntimeExit(), 0);
    EXPECT_EQ(app->gpuclk, 11);
    EXPECT_EQ(app->maxTemp, 12);
    EXPECT_EQ(app->Enc_load, "N");
    EXPECT_TRUE(statusItem->titles.empty());
    EXPECT_TRUE(maximaLine->titles.empty());
  }
}

// A reading runs its steps in this order and a missing key ends it at the
// step that reads the key: every step before it is done, none after it. The
// fields start where no step would leave them, so each shows whether its step
// ran. The status title is built whole before it is set, so a missing key
// raises KeyNotFoundException even when there is no status item.
TEST_F(StatisticsReadingTest, MissingKeyEndsTheReadingAtItsStepWithEveryEarlierStepDone) {
  // The enum follows the reading order, so stopsAt > step means that step ran. No key belongs to
  // Maxima, so its three titles show whenever a reading gets past video memory. For example, a
  // missing "Temperature(C)" leaves the clock at 1340 but the temperature at -1.
  enum Step { CoreClock, Temperature, VideoMemory, Maxima, EncoderFlag, DecoderFlag, Title, None };
  const struct {
    const char* missing;  // nullptr: every key is there
    Step stopsAt;
  } cases[] = {
      {"Core Clock(MHz)", CoreClock},
      {"Temperature(C)", Temperature},
      {"inUseVidMemoryBytes", VideoMemory},
      {"HWChannel VCELLQ | Commands Submitted", EncoderFlag},
      {"HWChannel UVDEncLLQ | Commands Submitted", EncoderFlag},
      {"HWChannel UVDDec | Commands Submitted", DecoderFlag},
      {"Device Utilization %", Title},
      {"Memory Clock(MHz)", Title},
      {"Fan Speed(RPM)", Title},
      {nullptr, None},
  };
  // The first encoder counter at 0, so the second one is read and sets the flag.
  Dictionary statistics =
      With(With(ReferenceStatistics(), "HWChannel VCELLQ | Commands Submitted", int64_t{0}),
           "HWChannel UVDEncLLQ | Commands Submitted", int64_t{3});
  for (bool withStatusItem : {true, false}) {
    for (const auto& [missing, stopsAt] : cases) {
      SCOPED_TRACE(std::string(missing ? missing : "no key missing") +
                   (withStatusItem ? "" : ", no status item"));
      // The start values are ones no step would leave: -1 readings, zero maxima so all three rise
      // and write three titles, and flags opposite to what the reading sets.
      app->gpuclk = app->gputemp = app->gpuvramused = -1;
      app->maxGPUCLK = app->maxTemp = app->maxGpuvramused = 0;
      app->Enc_load = "N";
      app->dec_load = "Y";
      // With every key present and no status item, only setting the title fails, with
      // NilObjectException; a missing key fails first with KeyNotFoundException because the title
      // is built before it is set.
      app->s = withStatusItem ? Ref<NSStatusItemMBS>(statusItem) : nullptr;
      statusItem->titles.clear();
      maximaLine->titles.clear();
      Dictionary served = statistics;
      if (missing) served.Remove(missing);
      registry->Set(0, served);

      std::string raised;
      try {
        TakeStatisticsReading(*app, ReadingMode::Raise);
      } catch (const RuntimeException& exception) {
        raised = exception.ClassName();
      }
      EXPECT_EQ(raised, missing          ? "KeyNotFoundException"
                        : withStatusItem ? ""
                                         : "NilObjectException");
      EXPECT_EQ(app->gpuclk, stopsAt > CoreClock ? 1340 : -1);
      EXPECT_EQ(app->gputemp, stopsAt > Temperature ? 61 : -1);
      EXPECT_EQ(app->gpuvramused, stopsAt > VideoMemory ? 2147 : -1);
      EXPECT_EQ(maximaLine->titles.size(), stopsAt > Maxima ? 3u : 0u);
      EXPECT_EQ(app->Enc_load, stopsAt > EncoderFlag ? "Y" : "N");
      EXPECT_EQ(app->dec_load, stopsAt > DecoderFlag ? "N" : "Y");
      EXPECT_EQ(statusItem->titles.size(), stopsAt > Title && withStatusItem ? 1u : 0u);
    }
  }
}

// Negative values keep their sign, and only the third shape adds " MB" after the video memory.
TEST(MaximaTitleTest, ThreeShapes) {
  Ostrel app;
  app.maxTemp = -2;
  app.maxGPUCLK = 1340;
  app.maxGpuvramused = 0;
  EXPECT_EQ(MaximaTitle(app, MaximaShape::TwoFields), "Max Temp: -2  Max CLK: 1340");
  EXPECT_EQ(MaximaTitle(app, MaximaShape::ThreeFields),
            "Max Temp: -2  Max CLK: 1340  Max VRAM used: 0");
  EXPECT_EQ(MaximaTitle(app, MaximaShape::ThreeFieldsWithUnit),
            "Max Temp: -2  Max CLK: 1340  Max VRAM used: 0 MB");
}
