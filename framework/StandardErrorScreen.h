#pragma once

#include "framework/Screen.h"

// The screen of last resort: messages and exception reports go to standard
// error, one line each.
class StandardErrorScreen : public Screen {
 public:
  void ShowMessage(const std::string& text) override;
  void ReportException(const std::string& className, const std::string& message) override;
};
