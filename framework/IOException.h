#pragma once

#include "framework/RuntimeException.h"

class IOException : public RuntimeException {
 public:
  explicit IOException(std::string message = "", int errorNumber = 0)
      : RuntimeException(std::move(message)), errorNumber_(errorNumber) {}
  std::string ClassName() const override { return "IOException"; }
  // The system's error number (errno) behind the failure; 0 when none is.
  int ErrorNumber() const { return errorNumber_; }

 private:
  int errorNumber_;
};
