#pragma once

#include <string>
#include <vector>

#include "display/Canvas.h"
#include "display/MenuState.h"
#include "display/ScreenLayout.h"
#include "display/TerminalSize.h"

// Turns the status bar model into the cells to show. Pure: the same model,
// menu state and size always give the same cells.
class ScreenPainter {
 public:
  // The status bar on the top row and the open menu, if any, below its item.
  static Canvas Paint(const ScreenLayout& layout, const MenuState& menu);
  static Canvas Paint(const std::vector<Ref<NSStatusItemMBS>>& items, const MenuState& menu,
                      TerminalSize size);
  // A modal box in the middle of the screen with the text and an OK button.
  static void PaintMessage(Canvas& canvas, const std::string& text);
  // The text broken at blanks into lines of at most `width` characters.
  static std::vector<std::u32string> WrapText(const std::u32string& text, int width);

 private:
  static void PaintBar(Canvas& canvas, const ScreenLayout& layout, const MenuState& menu);
  static void PaintMenu(Canvas& canvas, const ScreenLayout::MenuPlace& place, int selected);
  static void PaintLine(Canvas& canvas, const ScreenLayout::MenuPlace& place,
                        const ScreenLayout::LinePlace& line, bool selected);
  static void PaintView(Canvas& canvas, const ScreenLayout::ViewPlace& place, int row);
  static void PaintFrame(Canvas& canvas, int left, int top, int width, int height, CellStyle style);
};
