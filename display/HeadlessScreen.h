#pragma once

#include <string>
#include <vector>

#include "framework/Screen.h"

// A screen for tests: it records what would have been shown and dismisses
// every message box at once.
class HeadlessScreen : public Screen {
 public:
  struct Report {
    std::string className;
    std::string message;
  };

  void Open(EventLoop& loop) override;
  void Close() override;
  void ShowMessage(const std::string& text) override;
  void ReportException(const std::string& className, const std::string& message) override;
  void ReportProblem(const std::string& line) override;

  std::vector<std::string> messages;
  std::vector<Report> reports;
  std::vector<std::string> problems;
  int opened = 0;
  int closed = 0;
};
