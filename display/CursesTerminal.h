#pragma once

#include <vector>

#include "display/Terminal.h"

// The terminal through the curses library. The only file that includes its
// header: its macros would clash with common names elsewhere.
//
// The terminal is given back on every way out: Stop, normal exit (atexit), a
// C++ exception that escapes main (the terminate handler) and a crash signal
// (TerminalRescue).
class CursesTerminal : public Terminal {
 public:
  CursesTerminal() = default;
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  // Whether the terminal on standard output can be driven full-screen: its
  // type is known and it can move the cursor.
  static bool Supported();

  void Start() override;
  void Stop() override;
  TerminalSize Size() const override;
  void Show(const Canvas& canvas) override;
  std::vector<int> InputFds() const override;
  std::vector<InputEvent> ReadInput() override;

 private:
  static void RestoreActive();
  static void InstallExitHooks();
  void WatchResizes();
  void StopWatchingResizes();
  bool DrainResizes();
  void ReadKeys(std::vector<InputEvent>& events);
  void ReadMouse(std::vector<InputEvent>& events);

  void* screen_ = nullptr;  // the curses SCREEN
  bool started_ = false;
  bool utf8_ = false;
  int resizeRead_ = -1;
};
