#pragma once

#include "framework/Screen.h"

// The screen of last resort: messages, exception reports and problems go to
// standard error, one line each.
class StandardErrorScreen : public Screen {
 public:
  void ShowMessage(const std::string& text) override;
  void ReportException(const std::string& className, const std::string& message) override;
  void ReportProblem(const std::string& line) override;
};
