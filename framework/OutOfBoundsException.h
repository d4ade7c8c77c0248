/*
 * Raised for an index outside a collection, as MenuItem::Item does for one beyond Count.
 */
#pragma once

#include "framework/RuntimeException.h"

class OutOfBoundsException : public RuntimeException {
 public:
  explicit OutOfBoundsException(std::string message = "") : RuntimeException(std::move(message)) {}
  std::string ClassName() const override { return "OutOfBoundsException"; }
};
