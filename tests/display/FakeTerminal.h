/*
 * Stands in for a terminal in tests: it counts Start and Stop calls and records every canvas
 * shown. Typed events wait in a queue, with one byte written to a nonblocking pipe per event. Code
 * that polls InputFds then sees input pending. ReadInput drains the pipe and hands over the queue.
 */
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <optional>
#include <utility>
#include <vector>

#include "display/Terminal.h"

// A terminal a test types into. Typed events wait behind a pipe that is
// readable while any are pending, as a real terminal's input would be.
class FakeTerminal : public Terminal {
 public:
  explicit FakeTerminal(TerminalSize size) : size_(size) {
    int fds[2];
    // If the pipe cannot be made, both descriptors stay -1 and typed events are still queued.
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
      readFd_ = fds[0];
      writeFd_ = fds[1];
    }
  }
  ~FakeTerminal() override {
    close(readFd_);
    close(writeFd_);
  }

  void Start() override { ++starts; }
  void Stop() override { ++stops; }
  TerminalSize Size() const override { return size_; }
  void Show(const Canvas& canvas) override {
    shown = canvas;
    history.push_back(canvas);
  }
  std::vector<int> InputFds() const override { return {readFd_}; }
  std::vector<InputEvent> ReadInput() override {
    char byte;
    while (read(readFd_, &byte, 1) == 1) {
    }
    // std::exchange leaves the queue empty, so each typed event is returned by one read only.
    return std::exchange(pending_, {});
  }

  void Type(InputEvent event) {
    pending_.push_back(event);
    char byte = 0;
    [[maybe_unused]] ssize_t written = write(writeFd_, &byte, 1);
  }
  void Type(Key key) { Type(InputEvent::Pressed(key)); }
  void Resize(TerminalSize size) {
    size_ = size;
    // A resize is announced like any typed event, after the new size is already in place for Size
    // to return.
    Type(InputEvent{InputEvent::Kind::Resize});
  }

  int starts = 0;
  int stops = 0;
  std::optional<Canvas> shown;
  std::vector<Canvas> history;

 private:
  TerminalSize size_;
  int readFd_ = -1;
  int writeFd_ = -1;
  std::vector<InputEvent> pending_;
};
