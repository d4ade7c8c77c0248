/*
 * Makes the UTF-8 encoding object once, on first call, and returns that same object on every call.
 */
#include "framework/Encodings.h"

Ref<TextEncoding> Encodings::UTF8() {
  static const Ref<TextEncoding> utf8 = NewObject<TextEncoding>("UTF-8");
  return utf8;
}
