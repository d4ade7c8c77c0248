#pragma once

// Turns the quit signals (SIGINT, SIGTERM, SIGHUP, and SIGQUIT from Ctrl-\ in
// a terminal) into input on a pipe, so the event loop handles them between
// events instead of inside whatever was running. A signal that comes before
// the loop runs waits in the pipe.
class SignalWatcher {
 public:
  SignalWatcher();
  ~SignalWatcher();
  SignalWatcher(const SignalWatcher&) = delete;
  SignalWatcher& operator=(const SignalWatcher&) = delete;

  int Fd() const { return readFd_; }
  // Reads the signals that arrived; returns the last one, or 0.
  int Drain();

 private:
  int readFd_ = -1;
};
