#pragma once

#include <cstdio>

#include "framework/StandardErrorScreen.h"
#include "toolkit/StatusBar.h"

// The status bar as lines, for when standard output is not a terminal: each
// title a status item in the bar is given becomes one line on standard
// output, flushed at once, so a bar program (waybar, i3blocks, tmux) can show
// the readout. Message boxes and exception reports go to standard error as
// lines; nothing else is written to standard output.
//
// When the reader of standard output goes away the application is asked to
// quit, as a SIGTERM would, so that it still saves what it keeps. Any other
// failed write (a full disk, an I/O error) is an error: it is told on
// standard error and the application quits with status 1. Nothing is written
// after a failure.
class LineOutputScreen : public StandardErrorScreen, public StatusBarObserver {
 public:
  // Writes to the stream given (standard output in the program).
  explicit LineOutputScreen(std::FILE* output = stdout) : output_(output) {}
  ~LineOutputScreen() override;

  void Open(EventLoop& loop) override;
  void Close() override;

  void TitleChanged(const NSStatusItemMBS& item) override;

 private:
  void Failed(int error);

  std::FILE* output_;
  bool open_ = false;
  bool failed_ = false;
};
