#include "display/TerminalRescue.h"

#include <signal.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "framework/WriteAll.h"

namespace {

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Read by the handler, written only while no handler is installed or before
// `armed` is set.
volatile sig_atomic_t armed = 0;
int terminalFd = -1;
termios savedModes = {};
std::array<char, 512> resetBytes = {};
size_t resetSize = 0;

struct sigaction previousActions[std::size(kCrashSignals)] = {};
bool installed = false;

// A stack overflow leaves no stack for the handler: it runs on one of its
// own, unless the process has one already.
alignas(16) std::array<char, 64 * 1024> alternateStack = {};
bool ownStack = false;

void OnCrash(int number) {
  if (armed != 0) {
    armed = 0;
    WriteAll(terminalFd, resetBytes.data(), resetSize);
    tcsetattr(terminalFd, TCSADRAIN, &savedModes);
  }
  struct sigaction fallback = {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(number, &fallback, nullptr);
  // Blocked until the handler returns, then delivered with the default
  // action. A fault would come again as its instruction is retried, but a
  // signal that was sent would not.
  raise(number);
}

void UseAlternateStack() {
  stack_t current = {};
  if (sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0) return;
  stack_t own = {};
  own.ss_sp = alternateStack.data();
  own.ss_size = alternateStack.size();
  ownStack = sigaltstack(&own, nullptr) == 0;
}

void LeaveAlternateStack() {
  if (!ownStack) return;
  stack_t off = {};
  off.ss_flags = SS_DISABLE;
  sigaltstack(&off, nullptr);
  ownStack = false;
}

}  // namespace

namespace TerminalRescue {

void Arm(int fd, const termios& modes, std::string_view reset) {
  armed = 0;
  terminalFd = fd;
  savedModes = modes;
  resetSize = std::min(reset.size(), resetBytes.size());
  std::memcpy(resetBytes.data(), reset.data(), resetSize);
  if (!installed) {
    UseAlternateStack();
    struct sigaction action = {};
    action.sa_handler = OnCrash;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_ONSTACK;
    for (size_t i = 0; i < std::size(kCrashSignals); ++i) {
      sigaction(kCrashSignals[i], &action, &previousActions[i]);
    }
    installed = true;
  }
  armed = 1;
}

void Disarm() {
  armed = 0;
  if (!installed) return;
  for (size_t i = 0; i < std::size(kCrashSignals); ++i) {
    sigaction(kCrashSignals[i], &previousActions[i], nullptr);
  }
  installed = false;
  LeaveAlternateStack();
}

}  // namespace TerminalRescue
