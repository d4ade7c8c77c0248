#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/MenuController.h"
#include "display/Terminal.h"
#include "framework/Screen.h"
#include "toolkit/StatusBar.h"

// The status bar in a terminal: the top line shows the status items, their
// menus drop down below them, and message boxes are modal boxes in the
// middle. Input arrives through the event loop; the screen is drawn anew
// after every event.
class TerminalScreen : public Screen, public StatusBarObserver {
 public:
  explicit TerminalScreen(std::unique_ptr<Terminal> terminal);
  ~TerminalScreen() override;

  void Open(EventLoop& loop) override;
  void Close() override;
  // Waits for Enter, Esc or a click, and for nothing else: no event of the
  // loop runs meanwhile. A quit signal dismisses the box and asks the
  // application to quit.
  void ShowMessage(const std::string& text) override;
  // Kept until the terminal is given back, then written to standard error,
  // where it outlives the full-screen display.
  void ReportException(const std::string& className, const std::string& message) override;
  // Kept and written the same way.
  void ReportProblem(const std::string& line) override;
  void Refresh() override;

  void ItemsChanged() override;

  const MenuState& Menu() const { return menu_.State(); }

  // What the loop runs when the terminal has input: reads it all and acts on it.
  void ReadTerminal();

 private:
  void Handle(const InputEvent& event);
  void Carry(const MenuCommand& command);
  void Paint();
  // Blocks until the message box is dismissed, by the user or by a signal.
  void WaitForDismissal();
  bool Dismisses(const InputEvent& event);
  // Writes the line to standard error, or keeps it until the terminal is
  // given back.
  void Tell(std::string line);

  std::unique_ptr<Terminal> terminal_;
  MenuController menu_;
  EventLoop* loop_ = nullptr;
  bool open_ = false;
  std::optional<std::string> message_;
  std::vector<std::string> reports_;
};
