#pragma once

#include <cstdint>
#include <optional>

#include "display/ScreenLayout.h"
#include "framework/Ref.h"
#include "toolkit/NSSliderMBS.h"
#include "toolkit/NSStatusItemMBS.h"

// What a click at a cell lands on.
struct ScreenHit {
  enum class Kind {
    Nothing,     // neither a status item nor the open menu
    StatusItem,  // a status item on the top row
    MenuFrame,   // the open menu's frame
    MenuLine,    // a line of the open menu (on a slider's track when `slider` is set)
  };

  Kind kind = Kind::Nothing;
  Ref<NSStatusItemMBS> item;  // for StatusItem
  int line = -1;              // for MenuLine
  Ref<NSSliderMBS> slider;    // for a MenuLine click on a slider's track
  int64_t value = 0;          // the value that track cell stands for

  static ScreenHit At(const ScreenLayout& layout, int x, int y);
  // The value the slider of a menu line takes for a pointer at column x; a
  // column beyond the track gives its nearer end. Nothing when the line has
  // no slider.
  static std::optional<int64_t> SliderValueAt(const ScreenLayout& layout, int line, int x);
};
