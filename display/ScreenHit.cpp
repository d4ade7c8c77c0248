/*
 * Turns a cell into what lies under it, using the same layout the painter draws: status items on
 * row 0, then the open menu's frame, its lines and its slider tracks.
 */
#include "display/ScreenHit.h"

#include "display/SliderGeometry.h"

namespace {

// The first slider placed on the line with a nonzero width; a zero-width track can be neither hit
// nor mapped.
const ScreenLayout::ViewPlace* SliderOf(const ScreenLayout::LinePlace& line) {
  for (const ScreenLayout::ViewPlace& place : line.views) {
    if (!place.view.As<NSSliderMBS>().IsNil() && place.width > 0) return &place;
  }
  return nullptr;
}

bool Within(int value, int start, int length) { return value >= start && value < start + length; }

}  // namespace

ScreenHit ScreenHit::At(const ScreenLayout& layout, int x, int y) {
  ScreenHit hit;
  // Cells off the screen hit nothing, and row 0 is the status bar, where a click between titles is
  // Nothing too.
  if (x < 0 || y < 0 || x >= layout.size.width || y >= layout.size.height) return hit;
  if (y == 0) {
    for (const ScreenLayout::ItemPlace& place : layout.items) {
      if (!Within(x, place.left, place.width)) continue;
      hit.kind = Kind::StatusItem;
      hit.item = place.item;
      return hit;
    }
    return hit;
  }
  if (!layout.menu) return hit;
  const ScreenLayout::MenuPlace& menu = *layout.menu;
  if (!Within(x, menu.left, menu.width) || !Within(y, menu.top, menu.height)) return hit;
  hit.kind = Kind::MenuFrame;
  // The side borders stay MenuFrame; the top and bottom borders fall through to MenuFrame as well,
  // because no line has their row.
  if (x == menu.left || x == menu.left + menu.width - 1) return hit;
  for (size_t index = 0; index < menu.lines.size(); ++index) {
    const ScreenLayout::LinePlace& line = menu.lines[index];
    if (line.row != y) continue;
    hit.kind = Kind::MenuLine;
    hit.line = static_cast<int>(index);
    const ScreenLayout::ViewPlace* track = SliderOf(line);
    if (track != nullptr && Within(x, track->left, track->width)) {
      hit.slider = track->view.As<NSSliderMBS>();
      hit.value = SliderGeometry::ValueAtCell(*hit.slider, track->width, x - track->left);
    }
    return hit;
  }
  return hit;
}

std::optional<int64_t> ScreenHit::SliderValueAt(const ScreenLayout& layout, int line, int x) {
  if (!layout.menu || line < 0 || line >= static_cast<int>(layout.menu->lines.size())) {
    return std::nullopt;
  }
  const ScreenLayout::ViewPlace* track = SliderOf(layout.menu->lines[static_cast<size_t>(line)]);
  if (track == nullptr) return std::nullopt;
  // x need not be on the track: ValueAtCell clamps, so a drag past either end gives that end's
  // value.
  return SliderGeometry::ValueAtCell(*track->view.As<NSSliderMBS>(), track->width, x - track->left);
}
