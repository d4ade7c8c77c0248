/*
 * Draws a layout into a Canvas in overwrite order: the bar row, then the menu frame, then each
 * line, whose views paint over the line's background and subviews over their containers. Sliders
 * become a track with a knob, texts are clipped to their cells, and PaintMessage lays a centered
 * modal box over whatever the canvas holds.
 */
#include "display/ScreenPainter.h"

#include <algorithm>
#include <utility>

#include "display/CodePoints.h"
#include "display/SliderGeometry.h"
#include "toolkit/NSSliderMBS.h"
#include "toolkit/NSTextMBS.h"

namespace {

constexpr char32_t kHorizontal = U'\u2500';
constexpr char32_t kVertical = U'\u2502';
constexpr char32_t kTopLeft = U'\u250C';
constexpr char32_t kTopRight = U'\u2510';
constexpr char32_t kBottomLeft = U'\u2514';
constexpr char32_t kBottomRight = U'\u2518';
constexpr char32_t kTeeRight = U'\u251C';
constexpr char32_t kTeeLeft = U'\u2524';
constexpr char32_t kKnob = U'\u2588';
constexpr std::u32string_view kOkButton = U"[ OK ]";

}  // namespace

Canvas ScreenPainter::Paint(const ScreenLayout& layout, const MenuState& menu) {
  Canvas canvas(layout.size.width, layout.size.height);
  PaintBar(canvas, layout, menu);
  if (layout.menu) PaintMenu(canvas, *layout.menu, menu.selected);
  return canvas;
}

Canvas ScreenPainter::Paint(const std::vector<Ref<NSStatusItemMBS>>& items, const MenuState& menu,
                            TerminalSize size) {
  return Paint(ScreenLayout::Of(items, menu, size), menu);
}

void ScreenPainter::PaintBar(Canvas& canvas, const ScreenLayout& layout, const MenuState& menu) {
  // The whole top row gets the bar style first, so the gaps between titles and the cells left of
  // the first title show as bar rather than blank.
  canvas.Fill(0, 0, canvas.Width(), U' ', CellStyle::Bar);
  for (const ScreenLayout::ItemPlace& place : layout.items) {
    // Highlighted only while this item's menu is the open one and the item asks for highlight
    // mode.
    bool highlighted = menu.item == place.item && place.item->HighlightMode();
    canvas.WriteUtf8(place.left, 0, place.item->Title(),
                     highlighted ? CellStyle::BarHighlight : CellStyle::Bar);
  }
}

void ScreenPainter::PaintMenu(Canvas& canvas, const ScreenLayout::MenuPlace& place, int selected) {
  PaintFrame(canvas, place.left, place.top, place.width, place.height, CellStyle::Menu);
  for (size_t index = 0; index < place.lines.size(); ++index) {
    // Each index is compared with the selection, so kNoLine (-1) highlights no line.
    PaintLine(canvas, place, place.lines[index], static_cast<int>(index) == selected);
  }
}

void ScreenPainter::PaintLine(Canvas& canvas, const ScreenLayout::MenuPlace& place,
                              const ScreenLayout::LinePlace& line, bool selected) {
  const NSMenuItemMBS& item = *line.item;
  if (item.isSeparatorItem()) {
    // A separator puts tees on the frame's side columns, overwriting the verticals PaintFrame drew
    // there.
    canvas.Put(place.left, line.row, kTeeRight, CellStyle::Menu);
    canvas.Fill(place.ContentLeft(), line.row, place.ContentWidth(), kHorizontal, CellStyle::Menu);
    canvas.Put(place.left + place.width - 1, line.row, kTeeLeft, CellStyle::Menu);
    return;
  }
  CellStyle style = selected ? CellStyle::MenuSelected : CellStyle::Menu;
  // The row is blanked in the line's style first, so a selected line is highlighted across the
  // whole content width, and text views without a background take that style.
  canvas.Fill(place.ContentLeft(), line.row, place.ContentWidth(), U' ', style);
  if (line.views.empty()) {
    // One blank before the title, matching the two spare cells ContentWidthOf counts for a title.
    canvas.WriteUtf8(place.ContentLeft() + 1, line.row, item.Title(), style);
    return;
  }
  for (const ScreenLayout::ViewPlace& view : line.views) PaintView(canvas, view, line.row);
}

void ScreenPainter::PaintView(Canvas& canvas, const ScreenLayout::ViewPlace& place, int row) {
  if (place.width <= 0) return;
  if (Ref<NSSliderMBS> slider = place.view.As<NSSliderMBS>()) {
    canvas.Fill(place.left, row, place.width, kHorizontal, CellStyle::Track);
    canvas.Put(place.left + SliderGeometry::KnobCell(*slider, place.width), row, kKnob,
               CellStyle::Knob);
    return;
  }
  if (Ref<NSTextMBS> text = place.view.As<NSTextMBS>()) {
    // Without a background the text stands on the menu line as it is.
    if (!text->backgroundColor.IsNil()) {
      canvas.Fill(place.left, row, place.width, U' ', CellStyle::Label);
    }
    std::u32string shown = DecodeUtf8(text->text);
    // Text longer than its view is cut at the view's last cell; it is never wrapped.
    shown.resize(std::min(shown.size(), static_cast<size_t>(place.width)));
    for (size_t i = 0; i < shown.size(); ++i) {
      int x = place.left + static_cast<int>(i);
      // Reading the cell's current style lets text without a background keep the line's selected
      // or plain look.
      CellStyle style = text->backgroundColor.IsNil() ? canvas.At(x, row).style : CellStyle::Label;
      canvas.Put(x, row, shown[i], style);
    }
  }
  // A plain view is a container: it shows nothing of its own.
}

void ScreenPainter::PaintFrame(Canvas& canvas, int left, int top, int width, int height,
                               CellStyle style) {
  int right = left + width - 1;
  int bottom = top + height - 1;
  canvas.Put(left, top, kTopLeft, style);
  canvas.Fill(left + 1, top, width - 2, kHorizontal, style);
  canvas.Put(right, top, kTopRight, style);
  for (int row = top + 1; row < bottom; ++row) {
    canvas.Put(left, row, kVertical, style);
    canvas.Put(right, row, kVertical, style);
  }
  canvas.Put(left, bottom, kBottomLeft, style);
  canvas.Fill(left + 1, bottom, width - 2, kHorizontal, style);
  canvas.Put(right, bottom, kBottomRight, style);
}

void ScreenPainter::PaintMessage(Canvas& canvas, const std::string& text) {
  // Two cells of frame and padding on each side; at least 1 so that WrapText gets a positive
  // width.
  const int widest = std::max(1, canvas.Width() - 4);
  std::vector<std::u32string> lines = WrapText(DecodeUtf8(text), widest);
  int textWidth = static_cast<int>(kOkButton.size());
  for (const std::u32string& line : lines) {
    textWidth = std::max(textWidth, static_cast<int>(line.size()));
  }
  const int width = textWidth + 4;
  const int height = static_cast<int>(lines.size()) + 4;
  // Centered, and clamped to 0 when the box is wider or taller than the canvas.
  const int left = std::max(0, (canvas.Width() - width) / 2);
  const int top = std::max(0, (canvas.Height() - height) / 2);
  for (int row = top; row < top + height; ++row)
    canvas.Fill(left, row, width, U' ', CellStyle::Box);
  PaintFrame(canvas, left, top, width, height, CellStyle::Box);
  for (size_t i = 0; i < lines.size(); ++i) {
    canvas.Write(left + 2, top + 1 + static_cast<int>(i), lines[i], CellStyle::Box);
  }
  // A width of 20 and the 6-cell button give buttonLeft = left + 7.
  int buttonLeft = left + (width - static_cast<int>(kOkButton.size())) / 2;
  canvas.Write(buttonLeft, top + height - 2, kOkButton, CellStyle::Button);
}

std::vector<std::u32string> ScreenPainter::WrapText(const std::u32string& text, int width) {
  const auto limit = static_cast<size_t>(std::max(width, 1));
  std::vector<std::u32string> lines;
  std::u32string line;
  size_t start = 0;
  // The <= runs one pass even for empty text, and the final push below adds the last line, so the
  // result is never empty; "ab cd" at width 3 gives "ab" then "cd".
  while (start <= text.size()) {
    size_t end = std::min(text.find(U' ', start), text.size());
    std::u32string word = text.substr(start, end - start);
    // A word longer than a line is cut where the line ends.
    while (word.size() > limit) {
      if (!line.empty()) lines.push_back(std::exchange(line, {}));
      lines.push_back(word.substr(0, limit));
      word.erase(0, limit);
    }
    // Consecutive blanks give empty words, which still add a blank to a nonempty line.
    if (!line.empty() && line.size() + 1 + word.size() > limit) {
      lines.push_back(std::exchange(line, {}));
    }
    if (!line.empty()) line.push_back(U' ');
    line += word;
    start = end + 1;
  }
  lines.push_back(line);
  return lines;
}
