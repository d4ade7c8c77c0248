#pragma once

#include <vector>

#include "display/InputEvent.h"
#include "display/MenuCommand.h"
#include "display/MenuState.h"
#include "display/ScreenLayout.h"
#include "framework/Ref.h"
#include "toolkit/NSStatusItemMBS.h"

// The keyboard and mouse at the status bar, as a small state machine: it
// opens and closes menus, moves the selection, and tells what the input asks
// of the model. It changes nothing in the model itself.
//
// Closed: Enter, Space or Down open the rightmost item's menu; a click opens
// the menu of the item clicked. Open: Up and Down move between the lines that
// can be chosen, stopping at the ends; Enter or a click on a line chooses it
// and closes the menu; Esc or a click elsewhere closes it. On a slider's line
// Left and Right move the slider by 100, Page Up and Page Down by 1000, Home
// and End to its ends; a click or a drag on its track sets it. A key or a
// click asks for the move even when it leaves the value as it is: the slider's
// Action is what sets the interval, and a value set from code raised none. A
// drag asks only when the value changes.
class MenuController {
 public:
  static constexpr int64_t kSmallStep = 100;
  static constexpr int64_t kLargeStep = 1000;

  const MenuState& State() const { return state_; }

  MenuCommand OnKey(Key key, const std::vector<Ref<NSStatusItemMBS>>& items);
  // A mouse event, placed against the layout the user sees at that moment.
  MenuCommand OnMouse(const InputEvent& event, const ScreenLayout& layout);
  // Keeps the state true to a model that changed: a menu whose item left the
  // bar closes, a selection beyond the end of a shortened menu is redone.
  void FollowModel(const std::vector<Ref<NSStatusItemMBS>>& items);
  void Close();

 private:
  static bool HasLines(const Ref<NSStatusItemMBS>& item);
  void Open(const Ref<NSStatusItemMBS>& item);
  MenuCommand OnMenuKey(Key key);
  MenuCommand OnSliderKey(Key key) const;
  MenuCommand OnPress(int x, int y, const ScreenLayout& layout);
  MenuCommand MoveTo(int64_t value) const;
  MenuCommand DragTo(int64_t value) const;
  // The next line after `from` in the direction (+1 or -1) that can be
  // chosen, or MenuState::kNoLine.
  int NextChoosable(int from, int direction) const;
  const std::vector<Ref<NSMenuItemMBS>>& Lines() const;
  Ref<NSMenuItemMBS> SelectedLine() const;
  Ref<NSSliderMBS> SelectedSlider() const;

  MenuState state_;
};
