#include "display/LineOutputScreen.h"

#include <cerrno>
#include <csignal>
#include <cstring>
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
  if (failed_) return;
  std::string line = AsOneLine(item.Title()) + "\n";
  int error = 0;
  if (std::fwrite(line.data(), 1, line.size(), output_) != line.size()) error = errno;
  if (std::fflush(output_) != 0 && error == 0) error = errno;
  if (error != 0) Failed(error);
}

void LineOutputScreen::Failed(int error) {
  failed_ = true;
  std::clearerr(output_);
  // EPIPE: the reader went away, which is how a bar program lets go of its
  // command. EINTR: a quit signal broke into a write that waited for the
  // reader, and the loop will end the run for it.
  if (error == EPIPE || error == EINTR) {
    RuntimeRequestQuit(0);
    return;
  }
  RuntimeReportProblem(std::string("Cannot write to standard output: ") + std::strerror(error));
  RuntimeRequestQuit(1);
}
