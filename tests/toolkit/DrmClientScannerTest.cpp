#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "support/SysfsFixture.h"
#include "toolkit/DrmClientScanner.h"

namespace {

constexpr const char* kSlot = "0000:03:00.0";

class DrmClientScannerTest : public ::testing::Test {
 protected:
  bool Knows(int pid, int fd) const {
    auto files = scanner.KnownClientFiles();
    return std::find(files.begin(), files.end(), std::pair{pid, fd}) != files.end();
  }
  // (pid, openedSinceEarlierRefresh) of each client of kSlot read.
  std::vector<std::pair<int, bool>> Read() {
    std::vector<std::pair<int, bool>> read;
    scanner.ReadClients(kSlot, [&](const DrmClientScanner::ClientReading& reading) {
      read.emplace_back(reading.pid, reading.openedSinceEarlierRefresh);
    });
    return read;
  }
  std::string Fdinfo(uint64_t id) const { return SysfsFixture::AmdgpuFdinfo(kSlot, id, {}); }

  SysfsFixture fixture;
  DrmClientScanner scanner{fixture.ProcRoot()};
};

}  // namespace

TEST_F(DrmClientScannerTest, FindsClientsAndForgetsThemWhenTheyEnd) {
  for (int pid = 1; pid <= 20; ++pid) fixture.AddProcess(pid);
  fixture.AddDrmClient(7, 4, Fdinfo(1));
  fixture.AddDrmClient(7, 5, Fdinfo(2), "/dev/dri/card0");
  fixture.AddDrmClient(12, 4, Fdinfo(3));
  scanner.Refresh();
  EXPECT_EQ(scanner.KnownClientFiles().size(), 3u);
  EXPECT_EQ(Read().size(), 3u);

  fixture.CloseFd(7, 5);
  EXPECT_EQ(Read().size(), 2u);  // reading notices a closed file
  EXPECT_FALSE(Knows(7, 5));

  fixture.RemoveProcess(12);
  scanner.Refresh();  // listing notices an ended process
  EXPECT_FALSE(Knows(12, 4));
  EXPECT_TRUE(Knows(7, 4));

  // The fd number now holds an ordinary file: forgotten when read.
  fixture.SetFdinfo(7, 4, "pos:\t0\nflags:\t02\n");
  EXPECT_TRUE(Read().empty());
  EXPECT_TRUE(scanner.KnownClientFiles().empty());
}

TEST_F(DrmClientScannerTest, ADeviceOpenedLateByALongRunningProcessIsFoundInTurn) {
  const int processes = 100;
  for (int pid = 1; pid <= processes; ++pid) fixture.AddProcess(pid);
  for (int refresh = 0; refresh < DrmClientScanner::kYoungRefreshes; ++refresh) scanner.Refresh();
  fixture.AddDrmClient(50, 9, Fdinfo(1));
  fixture.AddDrmClient(3, 9, Fdinfo(2));
  // Every known process is examined within processes / slice refreshes.
  size_t rounds =
      (processes + DrmClientScanner::kRotatingSlice - 1) / DrmClientScanner::kRotatingSlice;
  for (size_t refresh = 0; refresh < rounds; ++refresh) scanner.Refresh();
  EXPECT_TRUE(Knows(50, 9));
  EXPECT_TRUE(Knows(3, 9));
  // Found late, so not known to be recent: their time counts from now on.
  for (const auto& [pid, recent] : Read()) EXPECT_FALSE(recent) << pid;

  // And a client closed without anyone reading it is dropped in turn as well.
  fixture.CloseFd(50, 9);
  for (size_t refresh = 0; refresh < rounds; ++refresh) scanner.Refresh();
  EXPECT_FALSE(Knows(50, 9));
}

TEST_F(DrmClientScannerTest, AProcessStartedSinceTheLastRefreshIsRecent) {
  fixture.AddDrmClient(10, 4, Fdinfo(1));
  scanner.Refresh();  // the first listing: nothing is known to be recent
  fixture.AddDrmClient(11, 4, Fdinfo(2));
  scanner.Refresh();
  auto read = Read();
  std::sort(read.begin(), read.end());
  EXPECT_EQ(read, (std::vector<std::pair<int, bool>>{{10, false}, {11, true}}));
  EXPECT_EQ(Read(), (std::vector<std::pair<int, bool>>{{10, false}, {11, false}}));

  // A young process that opens the device a little later is found but not recent.
  fixture.AddProcess(12);
  scanner.Refresh();
  fixture.AddDrmClient(12, 4, Fdinfo(3));
  scanner.Refresh();
  EXPECT_TRUE(Knows(12, 4));
  for (const auto& [pid, recent] : Read()) EXPECT_FALSE(recent) << pid;
}

TEST_F(DrmClientScannerTest, TheFirstRefreshOfABusySystemIsSpreadOverAFew) {
  const int processes = static_cast<int>(DrmClientScanner::kNewPerRefresh) + 40;
  for (int pid = 1; pid <= processes; ++pid) fixture.AddProcess(pid);
  fixture.AddDrmClient(1, 5, Fdinfo(1));
  fixture.AddDrmClient(processes, 5, Fdinfo(2));
  scanner.Refresh();
  EXPECT_TRUE(Knows(1, 5));
  EXPECT_FALSE(Knows(processes, 5));  // examined at the next refresh
  scanner.Refresh();
  EXPECT_TRUE(Knows(processes, 5));
}

TEST_F(DrmClientScannerTest, ClientsOfOtherDevicesAreNotRead) {
  fixture.AddDrmClient(10, 4, Fdinfo(1));
  fixture.AddDrmClient(11, 4, SysfsFixture::AmdgpuFdinfo("0000:0a:00.0", 2, {}));
  scanner.Refresh();
  EXPECT_EQ(Read(), (std::vector<std::pair<int, bool>>{{10, false}}));
  // An fd reused for this device is read from then on.
  fixture.SetFdinfo(11, 4, Fdinfo(3));
  int read = 0;
  scanner.ReadClients("0000:0a:00.0", [&](const DrmClientScanner::ClientReading&) { ++read; });
  EXPECT_EQ(read, 0);
  EXPECT_EQ(Read().size(), 2u);
}

TEST_F(DrmClientScannerTest, AMissingProcFolderFindsNothing) {
  DrmClientScanner nowhere("/nonexistent/proc");
  nowhere.Refresh();
  EXPECT_TRUE(nowhere.KnownClientFiles().empty());
}
