#pragma once

#include <optional>
#include <vector>

#include "display/MenuState.h"
#include "display/TerminalSize.h"
#include "framework/Ref.h"
#include "toolkit/NSMenuItemMBS.h"
#include "toolkit/NSStatusItemMBS.h"
#include "toolkit/NSViewMBS.h"

// Where everything stands on the screen, in cells: the status items on the top
// row and, when one is open, the menu below its item. Drawing and the hit test
// of clicks both work from it, so they cannot disagree.
//
// Views are placed at one cell per 8 points across and take one row whatever
// their height; a subview is placed from its container's origin and is not
// clipped to it.
class ScreenLayout {
 public:
  static constexpr int kPointsPerCell = 8;

  struct ItemPlace {
    Ref<NSStatusItemMBS> item;
    int left = 0;  // negative when the item is cut at the screen's left edge
    int width = 0;
  };
  struct ViewPlace {
    Ref<NSViewMBS> view;
    int left = 0;
    int width = 0;
  };
  struct LinePlace {
    Ref<NSMenuItemMBS> item;
    int row = 0;
    std::vector<ViewPlace> views;  // the line's view, then its subviews, depth first
  };
  struct MenuPlace {
    int left = 0;
    int top = 0;
    int width = 0;  // frame included
    int height = 0;
    std::vector<LinePlace> lines;

    int ContentLeft() const { return left + 1; }
    int ContentWidth() const { return width - 2; }
  };

  static ScreenLayout Of(const std::vector<Ref<NSStatusItemMBS>>& items, const MenuState& menu,
                         TerminalSize size);

  const ItemPlace* PlaceOf(const NSStatusItemMBS& item) const;

  TerminalSize size;
  std::vector<ItemPlace> items;
  std::optional<MenuPlace> menu;
};
