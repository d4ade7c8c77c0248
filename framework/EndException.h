#pragma once

// Raised by Quit to unwind the handler that asked to quit, so nothing after the
// call runs. It is deliberately not a RuntimeException: handlers never see it
// as a failure, and the event dispatcher absorbs it.
class EndException {
 public:
  explicit EndException(int exitCode) : exitCode_(exitCode) {}
  int ExitCode() const { return exitCode_; }

 private:
  int exitCode_;
};
