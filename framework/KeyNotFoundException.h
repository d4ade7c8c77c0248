/*
 * Raised when a key looked up is not present; the message defaults to empty.
 */
#pragma once

#include "framework/RuntimeException.h"

class KeyNotFoundException : public RuntimeException {
 public:
  explicit KeyNotFoundException(std::string message = "") : RuntimeException(std::move(message)) {}
  std::string ClassName() const override { return "KeyNotFoundException"; }
};
