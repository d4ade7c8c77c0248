#include <gtest/gtest.h>

#include <sys/stat.h>
#include <algorithm>

#include <climits>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/EnvironmentOverride.h"
#include "support/SysfsFixture.h"
#include "toolkit/DriFolderFixture.h"
#include "toolkit/DrmClientScanner.h"

namespace {

constexpr const char* kSlot = "0000:03:00.0";

// One getdents64 call of an examination lists up to a 4096-byte buffer of fd
// entries (at least 24 bytes each, 5 units when fresh) before the budget is
// looked at again.
constexpr int64_t kMostOverrun = 4 + 5 * (4096 / 24);

class DrmClientScannerTest : public ::testing::Test {
 protected:
  DrmClientScannerTest() = default;
  // The fixture tree made in the folder given.
  explicit DrmClientScannerTest(const char* folder) : tmpdir(std::in_place, "TMPDIR", folder) {}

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
    std::sort(read.begin(), read.end());
    return read;
  }
  std::string Fdinfo(uint64_t id) const { return SysfsFixture::AmdgpuFdinfo(kSlot, id, {}); }
  // A program opens the device and holds it as fd `fd`.
  void OpenGpu(int pid, int fd, uint64_t id) {
    fixture.AddDrmClient(pid, fd, Fdinfo(id));
    dri.OpenDevice();
  }
  void Refresh(int64_t afterMs = 2000) {
    now += afterMs;
    scanner.Refresh();
  }
  // Files that are no DRM device: only their links are looked at.
  void HoldFiles(int pid, int from, int to) {
    std::string folder = fixture.ProcRoot() + "/" + std::to_string(pid) + "/fd/";
    for (int fd = from; fd < to; ++fd) {
      std::filesystem::create_symlink("anon_inode:[eventfd]", folder + std::to_string(fd));
    }
  }

  std::optional<EnvironmentOverride> tmpdir;
  SysfsFixture fixture;
  DriFolderFixture dri{fixture.Root()};
  int64_t now = 0;
  DrmClientScanner scanner{fixture.ProcRoot(), dri.Path(), [this] { return now; }};
};

// On tmpfs a folder's size follows what it holds, as a /proc fd folder's
// size gives the number of open files (Linux 6.2 on); on a disk it does not,
// as /proc's did before.
class DrmClientCensusTest : public DrmClientScannerTest {
 protected:
  DrmClientCensusTest() : DrmClientScannerTest("/dev/shm") {}
  int64_t FolderSize(const std::string& path) const {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 ? status.st_size : -1;
  }
};

}  // namespace

TEST_F(DrmClientScannerTest, FindsClientsAndForgetsThemWhenTheyEnd) {
  for (int pid = 1; pid <= 20; ++pid) fixture.AddProcess(pid);
  fixture.AddDrmClient(7, 4, Fdinfo(1));
  fixture.AddDrmClient(7, 5, Fdinfo(2), "/dev/dri/card0");
  fixture.AddDrmClient(12, 4, Fdinfo(3));
  scanner.Refresh();
  EXPECT_TRUE(scanner.Watching());
  EXPECT_EQ(scanner.KnownClientFiles().size(), 3u);
  EXPECT_EQ(Read().size(), 3u);

  fixture.CloseFd(7, 5);
  EXPECT_EQ(Read().size(), 2u);  // reading notices a closed file
  EXPECT_FALSE(Knows(7, 5));

  fixture.RemoveProcess(12);
  EXPECT_EQ(Read().size(), 1u);  // and an ended process
  EXPECT_FALSE(Knows(12, 4));
  EXPECT_TRUE(Knows(7, 4));

  // The fd number now holds an ordinary file: forgotten when read.
  fixture.SetFdinfo(7, 4, "pos:\t0\nflags:\t02\n");
  EXPECT_TRUE(Read().empty());
  EXPECT_TRUE(scanner.KnownClientFiles().empty());
}

TEST_F(DrmClientScannerTest, AProcessStartedSinceTheLastRefreshIsRecent) {
  fixture.AddDrmClient(10, 4, Fdinfo(1));
  scanner.Refresh();  // the first listing: nothing is known to be recent
  OpenGpu(11, 4, 2);
  Refresh();
  EXPECT_EQ(Read(), (std::vector<std::pair<int, bool>>{{10, false}, {11, true}}));
  EXPECT_EQ(Read(), (std::vector<std::pair<int, bool>>{{10, false}, {11, false}}));

  // A young process that opens the device a little later is found but not recent.
  fixture.AddProcess(12);
  dri.OpenDevice();  // someone else's open: the young process is looked at
  Refresh();
  OpenGpu(12, 4, 3);
  Refresh();
  EXPECT_TRUE(Knows(12, 4));
  for (const auto& [pid, recent] : Read()) EXPECT_FALSE(recent) << pid;
}

TEST_F(DrmClientScannerTest, WhileNothingOpensTheDeviceNothingIsListedOrExamined) {
  for (int pid = 1; pid <= 50; ++pid) fixture.AddProcess(pid);
  fixture.AddDrmClient(30, 4, Fdinfo(1));
  scanner.Refresh();  // lists, and examines everything once
  EXPECT_GT(scanner.LastRefreshWork().linksRead, 100);
  Refresh();
  EXPECT_TRUE(Knows(30, 4));
  for (int refresh = 0; refresh < 30; ++refresh) {
    Refresh();
    EXPECT_EQ(scanner.LastRefreshWork().Cost(), 0) << refresh;
  }
  // An open of the device folder listed (Mesa does that) is no device opened.
  ::close(::open(dri.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  Refresh();
  EXPECT_EQ(scanner.LastRefreshWork().Cost(), 0);
  dri.OpenDevice();
  Refresh();
  EXPECT_GT(scanner.LastRefreshWork().Cost(), 0);
}

TEST_F(DrmClientScannerTest, AnExaminationOutOfBudgetGoesOnAtTheNextRefresh) {
  // One process whose fd table takes several budgets, with two clients:
  // one near the start of its table and one at the end.
  fixture.AddProcess(100);
  HoldFiles(100, 3, 3000);
  fixture.AddDrmClient(100, 10, Fdinfo(1));  // replaces an fd held above
  fixture.AddDrmClient(100, 3000, Fdinfo(2));
  scanner.Refresh();
  EXPECT_LE(scanner.LastRefreshWork().Cost(), DrmClientScanner::kBudget + kMostOverrun);
  EXPECT_TRUE(scanner.KnownClientFiles().empty());

  // Meanwhile the process closes the client the examination has passed and
  // opens another.
  fixture.CloseFd(100, 10);
  fixture.AddDrmClient(100, 20, Fdinfo(3));
  int refreshes = 1;
  while (!Knows(100, 3000) && refreshes < 20) {
    Refresh();
    EXPECT_LE(scanner.LastRefreshWork().Cost(), DrmClientScanner::kBudget + kMostOverrun);
    ++refreshes;
  }
  EXPECT_GT(refreshes, 2);
  EXPECT_FALSE(Knows(100, 10));  // the closed one is not taken for a client
  // Whether the new one came before the place reached or after, the open is
  // seen: the client is looked at again and the new file found.
  dri.OpenDevice();
  while (!Knows(100, 20) && refreshes < 40) {
    Refresh();
    ++refreshes;
  }
  EXPECT_EQ(Read(), (std::vector<std::pair<int, bool>>{{100, false}, {100, false}}));
}

TEST_F(DrmClientScannerTest, EveryRefreshKeepsItsBudgetWithManyFilesAndNewProcesses) {
  // Five processes holding 1000 files each, and at every refresh 20 new
  // processes with 30 files each, more than two thirds of a budget, each
  // going after 5 refreshes.
  for (int pid = 1; pid <= 5; ++pid) {
    fixture.AddProcess(pid);
    HoldFiles(pid, 3, 1000);
  }
  fixture.AddDrmClient(5, 1000, Fdinfo(1));
  int nextPid = 1000;
  for (int refresh = 0; refresh < 30; ++refresh) {
    for (int i = 0; i < 20; ++i, ++nextPid) {
      fixture.AddProcess(nextPid);
      HoldFiles(nextPid, 3, 30);
      if (nextPid - 100 >= 1000) fixture.RemoveProcess(nextPid - 100);
    }
    dri.OpenDevice();  // as often as can be: every refresh lists and looks
    Refresh(500);
    EXPECT_LE(scanner.LastRefreshWork().Cost(), DrmClientScanner::kBudget + kMostOverrun)
        << refresh;
  }
  // The new processes have not held up the examination of the first listing's.
  EXPECT_TRUE(Knows(5, 1000));
}

TEST_F(DrmClientCensusTest, ALongRunningProgramThatOpensTheDeviceLateIsFoundInAFewRefreshes) {
  // Twenty processes holding 400 files each: a round over all of them takes
  // far more than a minute's budgets at a 10 s interval.
  for (int pid = 1; pid <= 20; ++pid) {
    fixture.AddProcess(pid);
    HoldFiles(pid, 3, 400);
  }
  const std::string folder = fixture.ProcRoot() + "/20/fd";
  const int64_t before = FolderSize(folder);
  HoldFiles(20, 400, 401);
  ASSERT_NE(FolderSize(folder), before) << "/dev/shm is no tmpfs here";
  for (int refresh = 0; refresh < 40; ++refresh) Refresh(10000);  // all examined once
  for (int late : {19, 2}) {  // behind where the rotation stands, then ahead of it
    OpenGpu(late, 400, static_cast<uint64_t>(late));
    int refreshes = 0;
    while (!Knows(late, 400) && refreshes < 12) {
      Refresh(10000);
      EXPECT_LE(scanner.LastRefreshWork().Cost(), DrmClientScanner::kBudget + kMostOverrun);
      ++refreshes;
    }
    EXPECT_LE(refreshes, 6) << "pid " << late << ": not within a minute";
  }
}

TEST_F(DrmClientCensusTest,
       AProgramThatOpensAndClosesFilesAllTheTimeCostsNothingWhileNoDeviceOpens) {
  for (int pid = 1; pid <= 10; ++pid) {
    fixture.AddProcess(pid);
    HoldFiles(pid, 3, 400);
  }
  int next = 400;
  for (int refresh = 0; refresh < 30; ++refresh) {
    HoldFiles(5, next, next + 1);  // a server taking connections
    ++next;
    Refresh(500);
    if (refresh >= 25) {
      EXPECT_EQ(scanner.LastRefreshWork().Cost(), 0) << refresh;
    }
  }
}

TEST_F(DrmClientScannerTest, TheRotationGoesRoundPastTheLargestPid) {
  DrmClientScanner unwatched(fixture.ProcRoot(), dri.Absent(), [this] { return now; });
  fixture.AddProcess(5);
  fixture.AddProcess(INT_MAX);
  unwatched.Refresh();
  EXPECT_FALSE(unwatched.Watching());
  fixture.AddDrmClient(5, 7, Fdinfo(1));
  fixture.AddDrmClient(INT_MAX, 7, Fdinfo(2));
  for (int refresh = 0; refresh < 30; ++refresh) {
    now += 2000;
    unwatched.Refresh();
  }
  auto files = unwatched.KnownClientFiles();
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::pair<int, int>>{{5, 7}, {INT_MAX, 7}}));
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
  DrmClientScanner nowhere("/nonexistent/proc", dri.Path(), [] { return 0; });
  nowhere.Refresh();
  nowhere.Refresh();
  EXPECT_TRUE(nowhere.KnownClientFiles().empty());
}
