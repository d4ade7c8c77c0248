/*
 * Installs handlers for the quit signals that write each signal's number as one byte into a
 * non-blocking pipe, which the loop watches through Fd and empties with Drain.
 */
#include "framework/SignalWatcher.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <system_error>

namespace {
// File-level because a signal handler cannot reach the watcher object.
int writeFd = -1;
constexpr int kWatched[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void OnSignal(int number) {
  if (writeFd < 0) return;
  // write may change errno, and the code the signal interrupted may still be reading it.
  int savedErrno = errno;
  unsigned char byte = static_cast<unsigned char>(number);
  [[maybe_unused]] ssize_t written = write(writeFd, &byte, 1);
  errno = savedErrno;
}
}  // namespace

SignalWatcher::SignalWatcher() {
  int fds[2];
  // Non-blocking, so a full pipe makes the handler's write fail instead of hanging, and Drain's
  // loop stops once the pipe is empty.
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::system_error(errno, std::generic_category(), "signal pipe");
  }
  readFd_ = fds[0];
  writeFd = fds[1];
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (int number : kWatched) sigaction(number, &action, nullptr);
}

// Restores the default handlers before closing the pipe, so no handler writes to a closed
// descriptor.
SignalWatcher::~SignalWatcher() {
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  for (int number : kWatched) sigaction(number, &action, nullptr);
  close(writeFd);
  writeFd = -1;
  close(readFd_);
}

// If SIGINT and then SIGTERM are waiting, it returns SIGTERM.
int SignalWatcher::Drain() {
  int last = 0;
  unsigned char byte;
  while (read(readFd_, &byte, 1) == 1) last = byte;
  return last;
}
