/*
 * Drives a full-screen terminal display for the shared status bar. Open starts the terminal, gives
 * each of its input descriptors to the event loop with ReadTerminal as the handler, and registers
 * as the status bar's observer; Close undoes these and only then prints the reports it kept. Each
 * input event goes through Handle to the menu controller, and Carry turns the controller's
 * commands into status bar calls. Paint rebuilds the whole picture from the status items, the menu
 * state and the terminal size. ShowMessage waits in its own poll loop, outside the event loop,
 * until the box is dismissed.
 */
#include "display/TerminalScreen.h"

#include <poll.h>

#include <cerrno>
#include <cstdio>

#include "display/ScreenPainter.h"
#include "framework/EventLoop.h"
#include "framework/Runtime.h"

TerminalScreen::TerminalScreen(std::unique_ptr<Terminal> terminal)
    : terminal_(std::move(terminal)) {}

TerminalScreen::~TerminalScreen() { Close(); }

void TerminalScreen::Open(EventLoop& loop) {
  // Opening twice does nothing: the second call would otherwise start the terminal again and
  // register its inputs a second time.
  if (open_) return;
  terminal_->Start();
  open_ = true;
  loop_ = &loop;
  // loop_ is kept so that Close can remove these same descriptors from the loop.
  for (int fd : terminal_->InputFds()) loop.AddInput(fd, [this] { ReadTerminal(); });
  StatusBar::Shared().SetObserver(this);
  Paint();
}

void TerminalScreen::Close() {
  if (!open_) return;
  // Cleared first, so that from here on Paint does nothing and Tell writes straight to standard
  // error.
  open_ = false;
  StatusBar::Shared().SetObserver(nullptr);
  if (loop_ != nullptr) {
    for (int fd : terminal_->InputFds()) loop_->RemoveInput(fd);
  }
  loop_ = nullptr;
  // The terminal is stopped before the kept reports are printed, so they land on the normal screen
  // rather than under the full-screen display.
  terminal_->Stop();
  for (const std::string& report : reports_) std::fprintf(stderr, "%s\n", report.c_str());
  std::fflush(stderr);
  reports_.clear();
}

void TerminalScreen::ShowMessage(const std::string& text) {
  // With no display, the text goes to standard error and nothing waits for a dismissal.
  if (!open_) {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    return;
  }
  // Paint draws message_ over the canvas. It is reset after the wait and painted once more to
  // remove the box.
  message_ = text;
  Paint();
  WaitForDismissal();
  message_.reset();
  Paint();
}

void TerminalScreen::ReportException(const std::string& className, const std::string& message) {
  Tell("Unhandled " + className + ": " + message);
}

void TerminalScreen::ReportProblem(const std::string& line) { Tell(line); }

void TerminalScreen::Tell(std::string line) {
  if (open_) {
    reports_.push_back(std::move(line));
    return;
  }
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

void TerminalScreen::Refresh() {
  if (!open_) return;
  // Re-syncs the menu with the current items before painting. ItemsChanged only re-syncs and does
  // not paint.
  menu_.FollowModel(StatusBar::Shared().Items());
  Paint();
}

void TerminalScreen::ItemsChanged() { menu_.FollowModel(StatusBar::Shared().Items()); }

void TerminalScreen::ReadTerminal() {
  for (const InputEvent& event : terminal_->ReadInput()) {
    // Checked before each event, because an earlier event in the same batch may close the screen
    // or ask to quit. The rest of the batch is then dropped.
    if (!open_ || RuntimeEventLoop().QuitRequested()) return;
    Handle(event);
  }
}

void TerminalScreen::Handle(const InputEvent& event) {
  const auto& items = StatusBar::Shared().Items();
  switch (event.kind) {
    case InputEvent::Kind::Key:
      Carry(menu_.OnKey(event.key, items));
      break;
    case InputEvent::Kind::Press:
    case InputEvent::Kind::Drag:
    case InputEvent::Kind::Release: {
      // Placed against what the user sees now, before this event changes it.
      ScreenLayout layout = ScreenLayout::Of(items, menu_.State(), terminal_->Size());
      Carry(menu_.OnMouse(event, layout));
      break;
    }
    case InputEvent::Kind::Resize:
      Paint();
      break;
    case InputEvent::Kind::Hangup:
      // The terminal is gone: end as a SIGHUP would.
      RuntimeRequestQuit(0);
      break;
  }
}

void TerminalScreen::Carry(const MenuCommand& command) {
  switch (command.kind) {
    case MenuCommand::Kind::Choose:
      Paint();  // the menu closes before the line's action runs
      StatusBar::Shared().Choose(command.item);
      break;
    case MenuCommand::Kind::MoveSlider:
      StatusBar::Shared().MoveSlider(command.slider, command.value);
      break;
    case MenuCommand::Kind::None:
      break;
  }
}

void TerminalScreen::Paint() {
  if (!open_) return;
  // The canvas is built from scratch on every paint, so no part of an earlier frame carries over.
  Canvas canvas =
      ScreenPainter::Paint(StatusBar::Shared().Items(), menu_.State(), terminal_->Size());
  if (message_) ScreenPainter::PaintMessage(canvas, *message_);
  terminal_->Show(canvas);
}

void TerminalScreen::WaitForDismissal() {
  std::vector<pollfd> fds;
  // The terminal's descriptors come first and the signal descriptor last, so fds.back() is the
  // signal descriptor exactly when signalFd >= 0.
  for (int fd : terminal_->InputFds()) fds.push_back({fd, POLLIN, 0});
  const int signalFd = RuntimeSignalFd();
  if (signalFd >= 0) fds.push_back({signalFd, POLLIN, 0});
  while (true) {
    // A timeout of -1 blocks with no limit, and no timers or inputs of the event loop run
    // meanwhile.
    int ready = poll(fds.data(), fds.size(), -1);
    // EINTR goes round again. Any other failure ends the wait as though the box had been
    // dismissed.
    if (ready < 0 && errno != EINTR) return;
    // The signal is checked before the terminal input, so a quit wins even when a key arrived in
    // the same wake-up.
    if (signalFd >= 0 && (fds.back().revents & POLLIN) != 0) {
      // Left in the pipe: the loop reads it and quits as for any signal.
      RuntimeRequestQuit(0);
      return;
    }
    for (const InputEvent& event : terminal_->ReadInput()) {
      if (Dismisses(event)) return;
    }
  }
}

bool TerminalScreen::Dismisses(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::Key:
      // Among keys, only Enter and Escape dismiss the box. Any other key is read and ignored.
      return event.key == Key::Enter || event.key == Key::Escape;
    case InputEvent::Kind::Press:
      return true;
    case InputEvent::Kind::Hangup:
      // The terminal is gone, so no dismissal can come. Ask to quit and let the box go.
      RuntimeRequestQuit(0);
      return true;
    case InputEvent::Kind::Resize:
      // A resize redraws the box at the new size but keeps waiting.
      Paint();
      return false;
    default:
      return false;
  }
}
