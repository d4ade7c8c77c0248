#include "display/LineOutputScreen.h"

#include <csignal>
#include <string>

#include "framework/Runtime.h"

namespace {

// A title is one line whatever it holds.
std::string AsOneLine(std::string text) {
  for (char& ch : text) {
    if (ch == '\n' || ch == '\r') ch = ' ';
  }
  return text;
}

}  // namespace

LineOutputScreen::~LineOutputScreen() { Close(); }

void LineOutputScreen::Open(EventLoop& /*loop*/) {
  // A reader that went away shows as a failed write, not as a fatal signal.
  std::signal(SIGPIPE, SIG_IGN);
  StatusBar::Shared().SetObserver(this);
  open_ = true;
}

void LineOutputScreen::Close() {
  if (!open_) return;
  open_ = false;
  StatusBar::Shared().SetObserver(nullptr);
}

void LineOutputScreen::TitleChanged(const NSStatusItemMBS& item) {
  std::string line = AsOneLine(item.Title()) + "\n";
  bool written = std::fwrite(line.data(), 1, line.size(), output_) == line.size();
  if (std::fflush(output_) != 0 || !written) {
    std::clearerr(output_);
    RuntimeRequestQuit(0);
  }
}
