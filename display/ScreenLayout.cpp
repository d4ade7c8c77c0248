#include "display/ScreenLayout.h"

#include <algorithm>
#include <cmath>

#include "display/CodePoints.h"

namespace {

int TextWidth(const std::string& text) { return static_cast<int>(DecodeUtf8(text).size()); }

// The cells a span of points covers, any part of a cell counting.
ScreenLayout::ViewPlace CellsOf(const Ref<NSViewMBS>& view, double originPoints, int contentLeft) {
  double left = originPoints + view->left();
  double right = left + std::max(view->width(), 0.0);
  auto first = static_cast<int>(std::floor(left / ScreenLayout::kPointsPerCell));
  auto end = static_cast<int>(std::ceil(right / ScreenLayout::kPointsPerCell));
  return {view, contentLeft + first, end - first};
}

void PlaceView(const Ref<NSViewMBS>& view, double originPoints, int contentLeft,
               std::vector<ScreenLayout::ViewPlace>& places) {
  places.push_back(CellsOf(view, originPoints, contentLeft));
  for (const Ref<NSViewMBS>& subview : view->subviews()) {
    PlaceView(subview, originPoints + view->left(), contentLeft, places);
  }
}

// How many cells of content a line needs: a title with a blank on each side,
// or everything its view and subviews cover.
int ContentWidthOf(const NSMenuItemMBS& item) {
  if (item.isSeparatorItem()) return 0;
  if (item.view().IsNil()) return TextWidth(item.Title()) + 2;
  std::vector<ScreenLayout::ViewPlace> places;
  PlaceView(item.view(), 0, 0, places);
  int right = 0;
  for (const ScreenLayout::ViewPlace& place : places) {
    right = std::max(right, place.left + place.width);
  }
  return right;
}

std::vector<ScreenLayout::ItemPlace> PlaceItems(const std::vector<Ref<NSStatusItemMBS>>& items,
                                                int screenWidth) {
  // Left to right, one blank between two titles, the last one ending at the
  // right edge. An item without a title takes no room.
  std::vector<ScreenLayout::ItemPlace> places;
  int total = 0;
  for (const Ref<NSStatusItemMBS>& item : items) {
    int width = TextWidth(item->Title());
    if (width > 0 && total > 0) ++total;
    total += width;
    places.push_back({item, 0, width});
  }
  int left = screenWidth - total;
  for (ScreenLayout::ItemPlace& place : places) {
    place.left = left;
    if (place.width > 0) left += place.width + 1;
  }
  return places;
}

ScreenLayout::MenuPlace PlaceMenu(const NSMenuMBS& menu, int anchorLeft, TerminalSize size) {
  ScreenLayout::MenuPlace place;
  int contentWidth = 1;
  for (const Ref<NSMenuItemMBS>& item : menu.items()) {
    contentWidth = std::max(contentWidth, ContentWidthOf(*item));
  }
  place.width = contentWidth + 2;
  place.height = static_cast<int>(menu.items().size()) + 2;
  // Below its item; moved left as far as needed to stay on the screen.
  place.left = std::max(0, std::min(std::max(anchorLeft, 0), size.width - place.width));
  place.top = 1;
  int row = place.top + 1;
  for (const Ref<NSMenuItemMBS>& item : menu.items()) {
    ScreenLayout::LinePlace line{item, row++, {}};
    if (!item->isSeparatorItem() && !item->view().IsNil()) {
      PlaceView(item->view(), 0, place.ContentLeft(), line.views);
    }
    place.lines.push_back(std::move(line));
  }
  return place;
}

}  // namespace

ScreenLayout ScreenLayout::Of(const std::vector<Ref<NSStatusItemMBS>>& items, const MenuState& menu,
                              TerminalSize size) {
  ScreenLayout layout;
  layout.size = size;
  layout.items = PlaceItems(items, size.width);
  if (menu.IsOpen() && !menu.item->menu().IsNil()) {
    if (const ItemPlace* anchor = layout.PlaceOf(*menu.item)) {
      layout.menu = PlaceMenu(*menu.item->menu(), anchor->left, size);
    }
  }
  return layout;
}

const ScreenLayout::ItemPlace* ScreenLayout::PlaceOf(const NSStatusItemMBS& item) const {
  for (const ItemPlace& place : items) {
    if (place.item.get() == &item) return &place;
  }
  return nullptr;
}
