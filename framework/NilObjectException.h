/*
 * Raised by Ref when an object is reached through a Nil reference, with that default message.
 */
#pragma once

#include "framework/RuntimeException.h"

class NilObjectException : public RuntimeException {
 public:
  explicit NilObjectException(
      std::string message = "An object was accessed through a Nil reference")
      : RuntimeException(std::move(message)) {}
  std::string ClassName() const override { return "NilObjectException"; }
};
