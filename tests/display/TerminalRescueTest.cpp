// A process that crashes while it holds a terminal (a pseudo-terminal here,
// in a child) gives the terminal back and still dies of its signal.

#include "display/TerminalRescue.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "PtyChild.h"

namespace {

// Passed to Arm as the bytes to write when the rescue runs; the checks look for it right after
// kCrashing, so it must come from the crash and not from earlier output.
const std::string kReset = "\033[?1049l<reset>";
const std::string kCrashing = "<crashing>";

// Volatile so the recursion's stop can't be known in advance; SIZE_MAX is never reached before the
// stack runs out.
volatile size_t neverReached = SIZE_MAX;

// Each level holds a 1 KiB volatile frame and adds frame[0] only after the deeper call returns, so
// every call keeps its own frame on the stack until SIGSEGV.
size_t OverflowTheStack(size_t depth) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  if (depth == neverReached) return 0;
  return OverflowTheStack(depth + 1) + static_cast<size_t>(frame[0]);
}

void TouchAnInaccessiblePage() {
  // A PROT_NONE page reserves address space with no access at all, so the write below raises
  // SIGSEGV.
  void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  static_cast<volatile char*>(page)[0] = 1;
}

void TouchPastTheEndOfAMappedFile() {
  // tmpfile starts empty, so the shared mapping's page has no file data behind it and writing to
  // it raises SIGBUS rather than SIGSEGV.
  std::FILE* file = std::tmpfile();
  void* page = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fileno(file), 0);
  static_cast<volatile char*>(page)[0] = 1;
}

struct Crash {
  const char* name;
  int signal;
  void (*crash)();
};

// Each entry pairs a way to crash with the signal the child must die of; the captureless lambdas
// convert to the plain function pointer.
const Crash kCrashes[] = {
    {"a fault on an inaccessible page", SIGSEGV, TouchAnInaccessiblePage},
    {"a stack overflow", SIGSEGV, [] { OverflowTheStack(0); }},
    {"a SIGSEGV sent to it", SIGSEGV, [] { raise(SIGSEGV); }},
    {"a mapped file's missing page", SIGBUS, TouchPastTheEndOfAMappedFile},
    {"a SIGFPE sent to it", SIGFPE, [] { raise(SIGFPE); }},
    {"a trap instruction", SIGILL, [] { __builtin_trap(); }},
    {"abort", SIGABRT, [] { std::abort(); }},
};

// Takes the terminal as a full-screen program does: no echo, keys at once.
void TakeTheTerminal() {
  // Zero-initialized so the struct is defined even if tcgetattr fails; cfmakeraw then clears echo
  // and line-at-a-time input.
  termios raw = {};
  tcgetattr(STDOUT_FILENO, &raw);
  cfmakeraw(&raw);
  tcsetattr(STDOUT_FILENO, TCSANOW, &raw);
}

// Compares only the four flag words, not c_cc or the line speeds.
bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         a.c_cflag == b.c_cflag;
}

}  // namespace

// Each crash gets a fresh pty child, so one crash can't leave the terminal raw for the next.
TEST(TerminalRescueTest, EachCrashGivesTheTerminalBackAndEndsWithItsSignal) {
  for (const Crash& crash : kCrashes) {
    PtyChild pty;
    ASSERT_TRUE(pty.Ready());
    pty.Start([&crash](PtyChild&) {
      termios modes = {};
      // Modes are read before TakeTheTerminal, so Arm keeps the cooked modes to restore, not the
      // raw ones.
      tcgetattr(STDOUT_FILENO, &modes);
      TerminalRescue::Arm(STDOUT_FILENO, modes, kReset);
      TakeTheTerminal();
      (void)!write(STDOUT_FILENO, kCrashing.data(), kCrashing.size());
      // The marker is already written, so the output must show kCrashing followed directly by
      // kReset.
      crash.crash();
      return 0;
    });
    const int status = pty.Wait();
    ASSERT_TRUE(WIFSIGNALED(status)) << crash.name << ": exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), crash.signal) << crash.name;
    EXPECT_NE(pty.OutputHolding(kReset).find(kCrashing + kReset), std::string::npos)
        << crash.name << ": the terminal got '" << pty.OutputFrom(0) << "'";
    EXPECT_TRUE(SameModes(pty.Modes(), pty.InitialModes())) << crash.name;
  }
}

// Disarming puts back the handler that was there before: here the default
// (a sanitizer would have its own).
TEST(TerminalRescueTest, OnceDisarmedACrashLeavesTheTerminalAlone) {
  PtyChild pty;
  ASSERT_TRUE(pty.Ready());
  pty.Start([](PtyChild&) {
    // Set first so that what Disarm puts back is known; the child then dies with the terminal
    // still raw and no reset bytes written.
    signal(SIGSEGV, SIG_DFL);
    termios modes = {};
    tcgetattr(STDOUT_FILENO, &modes);
    TerminalRescue::Arm(STDOUT_FILENO, modes, kReset);
    TerminalRescue::Disarm();
    TakeTheTerminal();
    raise(SIGSEGV);
    return 0;
  });
  const int status = pty.Wait();
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  EXPECT_EQ(pty.OutputFrom(0).find(kReset), std::string::npos);
  EXPECT_FALSE(SameModes(pty.Modes(), pty.InitialModes()));
}
