#pragma once

#include "framework/RuntimeException.h"

class IOException : public RuntimeException {
 public:
  explicit IOException(std::string message = "") : RuntimeException(std::move(message)) {}
  std::string ClassName() const override { return "IOException"; }
};
