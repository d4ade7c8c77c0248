#pragma once

#include "framework/Ref.h"
#include "framework/TextEncoding.h"

// The text encodings the framework knows, each one shared object.
class Encodings {
 public:
  static Ref<TextEncoding> UTF8();
};
