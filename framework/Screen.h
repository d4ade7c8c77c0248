#pragma once

#include <functional>
#include <memory>
#include <string>

class EventLoop;

// What the framework asks of whatever shows the application to the user:
// message boxes, reports of unhandled exceptions and of problems the
// application goes on past, and a chance to redraw.
class Screen {
 public:
  virtual ~Screen() = default;

  // Takes over the terminal or output and attaches its inputs to the loop.
  virtual void Open(EventLoop& /*loop*/) {}
  // Gives the terminal back; safe to call more than once.
  virtual void Close() {}
  // Shows the text modally and returns once the user has dismissed it.
  virtual void ShowMessage(const std::string& text) = 0;
  virtual void ReportException(const std::string& className, const std::string& message) = 0;
  // Tells of a problem the application goes on past, as one line on standard
  // error: at once, or once the terminal is given back.
  virtual void ReportProblem(const std::string& line) = 0;
  // Called after every event.
  virtual void Refresh() {}
};

using ScreenFactory = std::function<std::unique_ptr<Screen>()>;
