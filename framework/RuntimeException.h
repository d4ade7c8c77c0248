#pragma once

#include <exception>
#include <string>

// Root of the framework's exceptions. Each subclass names itself, so the
// unhandled-exception report can say which kind of failure ended a handler.
class RuntimeException : public std::exception {
 public:
  explicit RuntimeException(std::string message = {}) : message_(std::move(message)) {}

  virtual std::string ClassName() const { return "RuntimeException"; }
  const std::string& Message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};
