// Registers the display's choice of screen with the runtime when the program
// is loaded. The program links the display library whole, so this file is
// part of it although nothing names it; tests install their screens instead.
#include "display/ScreenChoice.h"
#include "framework/Runtime.h"

namespace {

[[maybe_unused]] const bool registered = [] {
  RuntimeSetScreenFactory(&ScreenForThisProcess);
  return true;
}();

}  // namespace
