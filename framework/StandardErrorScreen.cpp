/*
 * Writes each kind of output as one line on standard error and flushes it, so the line appears at
 * once.
 */
#include "framework/StandardErrorScreen.h"

#include <cstdio>

void StandardErrorScreen::ShowMessage(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
}

void StandardErrorScreen::ReportException(const std::string& className,
                                          const std::string& message) {
  // For example: "Unhandled RuntimeException: message".
  std::fprintf(stderr, "Unhandled %s: %s\n", className.c_str(), message.c_str());
  std::fflush(stderr);
}

void StandardErrorScreen::ReportProblem(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}
