// The curses terminal on a pseudo-terminal, in a child process: what the
// terminal receives while the display runs and after it stops.

#include "display/CursesTerminal.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "PtyChild.h"

namespace {

const std::string kDragOn = "\033[?1002h";
const std::string kDragOff = "\033[?1002l";
const std::string kPlainTrackingOn = "\033[?1000h";

// A mouse report as a terminal sends it in the X10 encoding the terminal
// type "screen" asks for: button code, then column and row from 1, each
// offset by 32.
std::string MouseReport(int code, int x, int y) {
  return std::string("\033[M") + static_cast<char>(32 + code) + static_cast<char>(33 + x) +
         static_cast<char>(33 + y);
}

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         a.c_cflag == b.c_cflag;
}

// In the child: reads the terminal until a mouse event comes, or a second
// passes.
std::optional<InputEvent> ReadMouseEvent(CursesTerminal& terminal) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd input = {STDIN_FILENO, POLLIN, 0};
    poll(&input, 1, 50);
    for (const InputEvent& event : terminal.ReadInput()) {
      if (event.kind != InputEvent::Kind::Key) return event;
    }
  }
  return std::nullopt;
}

}  // namespace

// Button-event tracking is what lets a drag follow the mouse; it must reach
// the terminal when the display starts, not when the process ends, and come
// after the library's own plain tracking, which would replace it.
TEST(CursesTerminalTest, DragTrackingReachesTheTerminalOnStartAndIsTakenBackOnStop) {
  PtyChild pty;
  ASSERT_TRUE(pty.Ready());
  pty.Start([](PtyChild& self) {
    CursesTerminal terminal;
    terminal.Start();
    self.Pause();
    terminal.Stop();
    self.Pause();
    return 0;
  });

  ASSERT_TRUE(pty.WaitForPause());
  const std::string started = pty.OutputHolding(kDragOn);
  const size_t dragOn = started.rfind(kDragOn);
  ASSERT_NE(dragOn, std::string::npos) << "button-event tracking did not reach the terminal";
  EXPECT_EQ(started.find(kPlainTrackingOn, dragOn), std::string::npos);
  EXPECT_EQ(started.find(kDragOff), std::string::npos);

  const size_t beforeStop = pty.OutputSize();
  pty.Resume();
  ASSERT_TRUE(pty.WaitForPause());
  pty.OutputHolding(kDragOff);
  EXPECT_NE(pty.OutputFrom(beforeStop).find(kDragOff), std::string::npos);
  EXPECT_TRUE(SameModes(pty.Modes(), pty.InitialModes()));

  pty.Resume();
  const int status = pty.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(pty.OutputFrom(beforeStop).find(kDragOn), std::string::npos)
      << "tracking turned on again on the way out";
}

// What the terminal sends in that mode, one report at a time as a hand
// makes them: a press, moves with the button down (also off the row it
// started on), and the release.
TEST(CursesTerminalTest, MovesWithTheButtonDownAreDrags) {
  using Kind = InputEvent::Kind;
  static const std::vector<std::pair<std::string, InputEvent>> kReports = {
      {MouseReport(0, 30, 4), InputEvent::Mouse(Kind::Press, 30, 4)},  // button 1 down
      {MouseReport(32, 33, 4), InputEvent::Mouse(Kind::Drag, 33, 4)},  // moved, button 1 down
      {MouseReport(32, 36, 5), InputEvent::Mouse(Kind::Drag, 36, 5)},
      {MouseReport(3, 36, 5), InputEvent::Mouse(Kind::Release, 36, 5)},
  };
  PtyChild pty;
  ASSERT_TRUE(pty.Ready());
  pty.Start([](PtyChild& self) {
    CursesTerminal terminal;
    terminal.Start();
    int mismatches = 0;
    for (const auto& [report, expected] : kReports) {
      self.Pause();
      std::optional<InputEvent> event = ReadMouseEvent(terminal);
      if (!event || event->kind != expected.kind || event->x != expected.x ||
          event->y != expected.y) {
        std::fprintf(stderr, "expected kind %d at %d,%d, read %s\n",
                     static_cast<int>(expected.kind), expected.x, expected.y,
                     event ? "another" : "nothing");
        ++mismatches;
      }
    }
    terminal.Stop();
    return mismatches;
  });

  for (const auto& report : kReports) {
    ASSERT_TRUE(pty.WaitForPause());
    pty.Type(report.first);
    pty.Resume();
  }
  const int status = pty.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "events read otherwise (listed on standard error)";
}
