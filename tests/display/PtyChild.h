#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

// A forked child whose standard input and output are a pseudo-terminal the
// test holds the other end of: what the child sends the terminal is read
// here, and the terminal's modes can be looked at after the child is gone.
// Child and test take turns through a pair of pipes.
class PtyChild {
 public:
  PtyChild() {
    winsize size = {30, 100, 0, 0};
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
    fcntl(master_, F_SETFL, O_NONBLOCK);
    if (pipe(toTest_) != 0 || pipe(toChild_) != 0) return;
    tcgetattr(slave_, &initial_);
  }
  ~PtyChild() {
    if (child_ > 0) {
      kill(child_, SIGKILL);  // a test that failed half-way leaves no child waiting
      Wait();
    }
    for (int fd : {master_, slave_, toTest_[0], toTest_[1], toChild_[0], toChild_[1]}) {
      if (fd >= 0) close(fd);
    }
  }
  PtyChild(const PtyChild&) = delete;
  PtyChild& operator=(const PtyChild&) = delete;

  bool Ready() const { return master_ >= 0 && toChild_[1] >= 0; }

  // Runs the body in the child with the terminal on standard input and
  // output and TERM set; its result is the child's exit status. No core
  // file is left when it dies of a signal.
  void Start(const std::function<int(PtyChild&)>& body, const char* term = "screen") {
    std::fflush(nullptr);
    child_ = fork();
    if (child_ != 0) {
      CloseEnd(toTest_[1]);
      CloseEnd(toChild_[0]);
      return;
    }
    CloseEnd(toTest_[0]);
    CloseEnd(toChild_[1]);
    CloseEnd(master_);
    const rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    dup2(slave_, STDIN_FILENO);
    dup2(slave_, STDOUT_FILENO);
    setenv("TERM", term, 1);
    _exit(body(*this));
  }

  // In the child: tells the test it has come to a step, then waits for the
  // test to let it go on.
  void Pause() {
    char byte = 'p';
    (void)!write(toTest_[1], &byte, 1);
    (void)!read(toChild_[0], &byte, 1);
  }

  // In the test: waits for the child to pause; false when it ended instead.
  bool WaitForPause() {
    char byte = 0;
    return read(toTest_[0], &byte, 1) == 1;
  }
  void Resume() {
    char byte = 'r';
    (void)!write(toChild_[1], &byte, 1);
  }

  // Everything the child has sent the terminal so far, read until the text
  // appears or two seconds pass.
  const std::string& OutputHolding(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (output_.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      pollfd ready = {master_, POLLIN, 0};
      if (poll(&ready, 1, 20) > 0) ReadAvailable();
    }
    return output_;
  }
  // What the child sent after the given position.
  std::string OutputFrom(size_t position) const { return output_.substr(position); }
  size_t OutputSize() const { return output_.size(); }

  // Sends the bytes as though typed at the terminal.
  void Type(const std::string& bytes) { (void)!write(master_, bytes.data(), bytes.size()); }

  // Waits for the child to end and gives its wait status.
  int Wait() {
    int status = 0;
    waitpid(child_, &status, 0);
    child_ = -1;
    ReadAvailable();
    return status;
  }

  termios Modes() const {
    termios modes = {};
    tcgetattr(slave_, &modes);
    return modes;
  }
  const termios& InitialModes() const { return initial_; }

 private:
  static void CloseEnd(int& fd) {
    close(fd);
    fd = -1;
  }
  void ReadAvailable() {
    char buffer[4096];
    ssize_t count;
    while ((count = read(master_, buffer, sizeof buffer)) > 0) output_.append(buffer, count);
  }

  int master_ = -1;
  int slave_ = -1;
  int toTest_[2] = {-1, -1};
  int toChild_[2] = {-1, -1};
  pid_t child_ = -1;
  termios initial_ = {};
  std::string output_;
};
