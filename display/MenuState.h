#pragma once

#include "framework/Ref.h"
#include "toolkit/NSStatusItemMBS.h"

// Which status item's menu is open, and where the user is in it.
struct MenuState {
  static constexpr int kNoLine = -1;

  Ref<NSStatusItemMBS> item;  // Nil while no menu is open
  int selected = kNoLine;     // index of the selected line of the item's menu
  bool dragging = false;      // the knob of the selected line's slider is held

  bool IsOpen() const { return !item.IsNil(); }
};
