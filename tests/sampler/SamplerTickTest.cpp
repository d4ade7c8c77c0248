/*
 * Checks the sampler's tick on a manual clock. Window1's timer fires every 2000 ms. Each tick
 * queries the registry and rewrites the status title, and the maxima line changes only when a
 * maximum rises. The tests also cover disabling the timer and changing its period. They cover
 * zeroing the maxima, and a missing statistics dictionary, which shows a message and requests
 * quit.
 */
#include <gtest/gtest.h>

#include "app/StatisticsReading.h"
#include "framework/Runtime.h"
#include "support/SamplerTest.h"

namespace {

using SamplerTickTest = SamplerTest;

TEST_F(SamplerTickTest, TicksComeEvery2000MsAndLeaveTheTimerAlone) {
  OpenAsTheApplicationDoes(GpuReading{});
  ASSERT_EQ(registry->QueriesFor(0), 1);  // Open's own reading
  // Open reads once but writes no title. The first write comes at exactly 2000 ms, and 6000 ms
  // more adds three.
  clock->advance(1999);
  EXPECT_EQ(titleWrites, 0);
  clock->advance(1);
  EXPECT_EQ(titleWrites, 1);
  clock->advance(6000);
  EXPECT_EQ(titleWrites, 4);
  // One query per tick plus Open's own: 1 + 4 = 5.
  EXPECT_EQ(registry->QueriesFor(0), 5);
  Ref<Timer> timer = Window1()->Timer1();
  EXPECT_TRUE(timer->Enabled());
  EXPECT_EQ(timer->RunMode(), Timer::Multiple);
  EXPECT_EQ(timer->Period(), 2000);
}

TEST_F(SamplerTickTest, SameDictionaryTwiceRewritesOnlyTheStatusTitle) {
  OpenAsTheApplicationDoes(GpuReading{});
  Serve(GpuReading{.coreClock = 1340, .temperature = 61, .vramBytes = 2147483648.0});
  clock->advance(2000);
  EXPECT_EQ(MaximaLine(), "Max Temp: 61  Max CLK: 1340  Max VRAM used: 2147 MB");
  const std::string status = StatusTitle();
  // The program never reads the line's title, so a marker shows any write.
  App()->maxGPUvalues->Title("marker");
  clock->advance(2000);
  // The marker survives because nothing rose on the second tick; only the status title was
  // rewritten.
  EXPECT_EQ(MaximaLine(), "marker");
  EXPECT_EQ(StatusTitle(), status);
  EXPECT_EQ(titleWrites, 2);
}

TEST_F(SamplerTickTest, DisabledTimerNeverTicks) {
  OpenAsTheApplicationDoes(GpuReading{});
  Window1()->Timer1()->Enabled(false);
  clock->advance(60000);
  EXPECT_EQ(registry->QueriesFor(0), 1);
  EXPECT_EQ(titleWrites, 0);
}

// As the slider sets it: the next tick comes one new period after the change.
TEST_F(SamplerTickTest, NewPeriodTakesEffectFromTheChange) {
  OpenAsTheApplicationDoes(GpuReading{});
  clock->advance(1000);
  // The change at 1000 ms restarts the interval, so the first tick lands at 1500 ms. The next 1000
  // ms then brings two more, at 2000 and 2500 ms.
  Window1()->Timer1()->Period(500);
  clock->advance(499);
  EXPECT_EQ(titleWrites, 0);
  clock->advance(1);
  EXPECT_EQ(titleWrites, 1);
  clock->advance(1000);
  EXPECT_EQ(titleWrites, 3);
}

TEST_F(SamplerTickTest, TickAfterAMaximaResetRaisesAllThree) {
  OpenAsTheApplicationDoes(GpuReading{});
  Ref<Ostrel> app = App();
  // With every maximum zeroed, the next default reading (50 C, 1000 MHz, 1500 MB) raises all three
  // and lists VRAM with "MB".
  app->maxTemp = app->maxGPUCLK = app->maxGpuvramused = 0;
  clock->advance(2000);
  EXPECT_EQ(MaximaLine(), "Max Temp: 50  Max CLK: 1000  Max VRAM used: 1500 MB");
  EXPECT_EQ(app->maxTemp, 50);
  EXPECT_EQ(app->maxGPUCLK, 1000);
  EXPECT_EQ(app->maxGpuvramused, 1500);
}

TEST_F(SamplerTickTest, MissingDictionaryShowsTheMessageAndQuitsWithTheTimerStillOn) {
  OpenAsTheApplicationDoes(GpuReading{});
  const std::string status = StatusTitle();
  // With index 0 gone the tick finds no dictionary. It shows the message and requests quit, and
  // leaves the title, the maxima and the timer as they were.
  registry->Remove(0);
  clock->advance(2000);
  ASSERT_EQ(screen->messages.size(), 1u);
  EXPECT_EQ(screen->messages[0], kNoStatisticsMessage);
  EXPECT_TRUE(RuntimeEventLoop().QuitRequested());
  EXPECT_EQ(RuntimeExit(), 0);
  EXPECT_TRUE(screen->reports.empty());
  EXPECT_TRUE(Window1()->Timer1()->Enabled());
  EXPECT_EQ(StatusTitle(), status);
  EXPECT_EQ(titleWrites, 0);
}

}  // namespace
