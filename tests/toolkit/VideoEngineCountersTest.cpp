#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "toolkit/VideoEngineCounters.h"

namespace {

DrmFdinfo Info(std::optional<int64_t> enc, std::optional<int64_t> enc1 = 0,
               std::optional<int64_t> dec = 0, std::optional<int64_t> jpeg = 0) {
  DrmFdinfo info;
  info.pdev = "0000:03:00.0";
  info.enc = {true, enc};
  info.enc1 = {true, enc1};
  info.dec = {true, dec};
  info.jpeg = {true, jpeg};
  return info;
}

DrmClientKey Client(uint64_t id) { return {true, id, 0, 0}; }

VideoEngineGrowth Query(VideoEngineCounters& counters,
                        std::initializer_list<std::pair<DrmClientKey, DrmFdinfo>> readings,
                        bool countFromZero = false) {
  counters.BeginQuery();
  for (const auto& [key, info] : readings) counters.Add(key, info, countFromZero);
  return counters.EndQuery();
}

}  // namespace

TEST(VideoEngineCountersTest, GrowthIsSummedOverClientsAndDecoderIncludesJpeg) {
  VideoEngineCounters counters;
  VideoEngineGrowth first =
      Query(counters, {{Client(1), Info(100, 10, 1000, 5)}, {Client(2), Info(50, 0, 0, 0)}});
  EXPECT_EQ(first.enc, 0);  // a client seen for the first time sets its baseline
  EXPECT_EQ(first.decAndJpeg, 0);
  VideoEngineGrowth second =
      Query(counters, {{Client(1), Info(130, 12, 1400, 25)}, {Client(2), Info(70, 0, 0, 0)}});
  EXPECT_EQ(second.enc, 30 + 20);
  EXPECT_EQ(second.enc1, 2);
  EXPECT_EQ(second.decAndJpeg, 400 + 20);
  VideoEngineGrowth idle =
      Query(counters, {{Client(1), Info(130, 12, 1400, 25)}, {Client(2), Info(70, 0, 0, 0)}});
  EXPECT_EQ(idle.enc, 0);
  EXPECT_EQ(idle.enc1, 0);
  EXPECT_EQ(idle.decAndJpeg, 0);
}

TEST(VideoEngineCountersTest, ClientsThatComeAndGoNeverMakeTheGrowthNegative) {
  VideoEngineCounters counters;
  Query(counters, {{Client(1), Info(5000)}});
  // The client ends and another starts: the old one's last stretch is lost,
  // the new one starts from its own baseline.
  EXPECT_EQ(Query(counters, {{Client(2), Info(300)}}).enc, 0);
  EXPECT_EQ(Query(counters, {{Client(2), Info(450)}}).enc, 150);
  // The same key with a smaller counter (an fd reused without a client id)
  // grows by 0 and counts on from the new value.
  EXPECT_EQ(Query(counters, {{Client(2), Info(100)}}).enc, 0);
  EXPECT_EQ(Query(counters, {{Client(2), Info(160)}}).enc, 60);
  // A client that comes back after missing a query starts over.
  Query(counters, {});
  EXPECT_EQ(Query(counters, {{Client(2), Info(900)}}).enc, 0);
  EXPECT_EQ(Query(counters, {{Client(2), Info(950)}}).enc, 50);
}

TEST(VideoEngineCountersTest, AClientOpenedSinceThePreviousQueryCountsAllOfItsTime) {
  VideoEngineCounters counters;
  Query(counters, {{Client(1), Info(10)}});
  EXPECT_EQ(Query(counters, {{Client(1), Info(10)}, {Client(2), Info(700, 0, 80, 20)}}, true).enc,
            700);
  // countFromZero applies to a client's first reading only.
  EXPECT_EQ(Query(counters, {{Client(1), Info(10)}, {Client(2), Info(750)}}, true).enc, 50);
}

TEST(VideoEngineCountersTest, DuplicatedFdsOfOneClientCountOnce) {
  VideoEngineCounters counters;
  DrmClientKey byFd1{false, 0, 40, 5}, byFd2{false, 0, 40, 6};
  Query(counters,
        {{Client(7), Info(100)}, {Client(7), Info(100)}, {byFd1, Info(0)}, {byFd2, Info(0)}});
  VideoEngineGrowth growth =
      Query(counters,
            {{Client(7), Info(200)}, {Client(7), Info(200)}, {byFd1, Info(10)}, {byFd2, Info(20)}});
  EXPECT_EQ(growth.enc, 100 + 10 + 20);
}

TEST(VideoEngineCountersTest, GarbledOrMissingLinesKeepTheBaseline) {
  VideoEngineCounters counters;
  DrmFdinfo unused;  // the driver lists no video engine: all 0
  Query(counters, {{Client(1), unused}});
  EXPECT_EQ(Query(counters, {{Client(1), Info(400)}}).enc, 400);         // 0 before
  EXPECT_EQ(Query(counters, {{Client(1), Info(std::nullopt)}}).enc, 0);  // garbled
  EXPECT_EQ(Query(counters, {{Client(1), Info(450)}}).enc, 50);
  EXPECT_EQ(Query(counters, {{Client(1), unused}}).enc, 0);  // went missing: no value
  EXPECT_EQ(Query(counters, {{Client(1), Info(480)}}).enc, 30);
}

TEST(VideoEngineCountersTest, HugeCountersSaturate) {
  VideoEngineCounters counters;
  Query(counters, {{Client(1), Info(0, 0, 0, 0)}, {Client(2), Info(0)}});
  VideoEngineGrowth growth = Query(counters, {{Client(1), Info(INT64_MAX, 0, INT64_MAX, INT64_MAX)},
                                              {Client(2), Info(INT64_MAX)}});
  EXPECT_EQ(growth.enc, INT64_MAX);
  EXPECT_EQ(growth.decAndJpeg, INT64_MAX);
}
