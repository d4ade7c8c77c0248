#pragma once

#include "framework/Object.h"

// Root of the wrapper classes that take part in the responder chain.
class NSResponderMBS : public Object {
 public:
  std::string ClassName() const override { return "NSResponderMBS"; }
};
