/*
 * A RuntimeException subclass that carries an optional message and reports
 * ThreadAccessingUIException as its class name.
 */
#pragma once

#include "framework/RuntimeException.h"

class ThreadAccessingUIException : public RuntimeException {
 public:
  explicit ThreadAccessingUIException(std::string message = "")
      : RuntimeException(std::move(message)) {}
  std::string ClassName() const override { return "ThreadAccessingUIException"; }
};
