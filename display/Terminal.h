#pragma once

#include <vector>

#include "display/Canvas.h"
#include "display/InputEvent.h"
#include "display/TerminalSize.h"

// What the terminal display needs of a real terminal. One implementation
// talks to the terminal library; tests give a scripted one.
class Terminal {
 public:
  virtual ~Terminal() = default;

  // Takes the terminal over: full screen, keys and mouse as they come.
  virtual void Start() = 0;
  // Gives it back as it was; safe to call more than once.
  virtual void Stop() = 0;
  virtual TerminalSize Size() const = 0;
  // Shows the cells; only what differs from the last time is sent.
  virtual void Show(const Canvas& canvas) = 0;
  // The descriptors that become readable when there is input to read.
  virtual std::vector<int> InputFds() const = 0;
  // Everything the user did since the last call, without waiting.
  virtual std::vector<InputEvent> ReadInput() = 0;
};
