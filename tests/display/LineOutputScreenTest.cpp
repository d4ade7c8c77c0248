/*
 * Tests the line-output screen, which prints status item titles as lines on a stream. Each title
 * set while its item is in the bar becomes one line, and messages and exception reports go to
 * standard error instead. A failed write asks the event loop to quit, with an exit status that
 * depends on the error. The fixture installs the screen on a temporary file and reads that file
 * back from its start.
 */
#include "display/LineOutputScreen.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "StatusMenuModel.h"
#include "framework/MsgBox.h"
#include "support/RuntimeTest.h"
#include "toolkit/StatusBar.h"

namespace {

// Line output into a temporary file standing for standard output.
class LineOutputScreenTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // Resetting the shared status bar before and after each test keeps items added by one test out
    // of the next.
    StatusBar::Shared().Reset();
    output = std::tmpfile();
    ASSERT_NE(output, nullptr);
  }
  void TearDown() override {
    RuntimeReset();
    StatusBar::Shared().Reset();
    if (output != nullptr) std::fclose(output);
  }
  void Install(std::FILE* stream) {
    RuntimeInstallScreen(std::make_unique<LineOutputScreen>(stream));
    RunFrameworkInitialization(nullptr);
  }
  std::string Written() const {
    std::string text;
    // Rewinding first makes Written return everything written so far, whatever the stream's
    // position.
    std::rewind(output);
    for (int ch = std::fgetc(output); ch != EOF; ch = std::fgetc(output)) {
      text.push_back(static_cast<char>(ch));
    }
    return text;
  }

  std::FILE* output = nullptr;
};

}  // namespace

TEST_F(LineOutputScreenTest, EveryTitleOfAnItemInTheBarIsOneLine) {
  Install(output);
  StatusMenuModel model;
  // The title set before Add and the one after Remove write nothing. The same title set twice
  // still gives two lines, and the newline inside a title becomes a space.
  model.item->Title("before it is in the bar");
  StatusBar::Shared().Add(model.item);
  model.item->Title(StatusMenuModel::kTitle);
  model.item->Title(StatusMenuModel::kTitle);
  model.item->Title("two\nlines");
  StatusBar::Shared().Remove(*model.item);
  model.item->Title("after it left");
  EXPECT_EQ(Written(), std::string(StatusMenuModel::kTitle) + "\n" + StatusMenuModel::kTitle +
                           "\n" + "two lines\n");
}

TEST_F(LineOutputScreenTest, MessagesAndReportsGoToStandardErrorOnly) {
  Install(output);
  testing::internal::CaptureStderr();
  MsgBox("Can\u00b4t get the AMD PerformanceStatistics for that specific AMD GPU.");
  RuntimeScreen().ReportException("NilObjectException", "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Can\u00b4t get the AMD PerformanceStatistics for that specific AMD GPU.\n"
            "Unhandled NilObjectException: \n");
  EXPECT_EQ(Written(), "");
}

TEST_F(LineOutputScreenTest, ReaderThatWentAwayEndsTheProgramWithoutASignal) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::FILE* pipeOutput = fdopen(fds[1], "w");
  ASSERT_NE(pipeOutput, nullptr);
  // With the read end closed first, the pipe has no reader, so the screen's write fails with
  // EPIPE.
  close(fds[0]);
  Install(pipeOutput);
  StatusMenuModel model;
  StatusBar::Shared().Add(model.item);
  model.item->Title(StatusMenuModel::kTitle);  // EPIPE, not a fatal SIGPIPE
  EXPECT_TRUE(RuntimeEventLoop().QuitRequested());
  EXPECT_EQ(RuntimeExit(), 0);
  RuntimeReset();
  std::fclose(pipeOutput);
}

// A stream whose every write fails with the error it is given.
std::FILE* StreamFailingWith(int* error) {
  cookie_io_functions_t io = {};
  io.write = [](void* cookie, const char*, size_t) -> ssize_t {
    errno = *static_cast<int*>(cookie);
    return -1;
  };
  // fopencookie builds a stdio stream whose writes run the lambda. The cookie points at the error
  // number, which is read again at each write.
  return fopencookie(error, "w", io);
}

// Only a reader that went away (EPIPE), or a quit signal that broke into the
// write (EINTR), ends the run as a quit does; any other failure is an error,
// told once on standard error, and the run ends with status 1. Either way
// nothing more is written.
TEST_F(LineOutputScreenTest, FailedWriteEndsTheRunAndOnlyAMissingReaderEndsItWithZero) {
  struct Case {
    int error;
    int exitCode;
    std::string told;
  };
  const Case cases[] = {
      {EPIPE, 0, ""},
      {EINTR, 0, ""},
      {ENOSPC, 1, "Cannot write to standard output: No space left on device\n"},
      {EIO, 1, "Cannot write to standard output: Input/output error\n"},
  };
  for (const Case& failure : cases) {
    // A local copy gives the cookie a pointer that stays valid for the whole case.
    int error = failure.error;
    std::FILE* failing = StreamFailingWith(&error);
    ASSERT_NE(failing, nullptr);
    Install(failing);
    StatusMenuModel model;
    StatusBar::Shared().Add(model.item);
    testing::internal::CaptureStderr();
    model.item->Title(StatusMenuModel::kTitle);
    // The second title shows the failure is told once, not once per write.
    model.item->Title(StatusMenuModel::kTitle);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), failure.told) << strerror(failure.error);
    EXPECT_TRUE(RuntimeEventLoop().QuitRequested()) << strerror(failure.error);
    EXPECT_EQ(RuntimeExit(), failure.exitCode) << strerror(failure.error);
    RuntimeReset();
    StatusBar::Shared().Reset();
    std::fclose(failing);
  }
}

TEST_F(LineOutputScreenTest, ClosedScreenNoLongerWrites) {
  Install(output);
  StatusMenuModel model;
  StatusBar::Shared().Add(model.item);
  // Running the finalizers closes the screen, so the title set afterwards writes nothing.
  RuntimePerformFinalizers();
  model.item->Title(StatusMenuModel::kTitle);
  EXPECT_EQ(Written(), "");
}
