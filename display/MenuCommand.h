#pragma once

#include <cstdint>

#include "framework/Ref.h"
#include "toolkit/NSMenuItemMBS.h"
#include "toolkit/NSSliderMBS.h"

// What the user's input asks of the status bar model: choose a menu line or
// move a slider. The display carries it out through StatusBar, which raises
// the object's Action as an event of the loop.
struct MenuCommand {
  enum class Kind { None, Choose, MoveSlider };

  Kind kind = Kind::None;
  Ref<NSMenuItemMBS> item;  // Choose
  Ref<NSSliderMBS> slider;  // MoveSlider
  int64_t value = 0;        // MoveSlider

  static MenuCommand Choose(Ref<NSMenuItemMBS> item) {
    return {Kind::Choose, std::move(item), nullptr, 0};
  }
  static MenuCommand Move(Ref<NSSliderMBS> slider, int64_t value) {
    return {Kind::MoveSlider, nullptr, std::move(slider), value};
  }
};
