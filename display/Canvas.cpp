/*
 * Keeps the screen as one row-major vector of width times height cells and sends every write
 * through Put, so the bounds check and the control-character mark sit in one place; Write,
 * WriteUtf8 and Fill only step x.
 */
#include "display/Canvas.h"

#include <algorithm>

#include "display/CodePoints.h"

// Negative sizes are clamped to zero, which gives an empty canvas on which Contains is always
// false.
Canvas::Canvas(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      cells_(static_cast<size_t>(width_) * static_cast<size_t>(height_)) {}

Cell Canvas::At(int x, int y) const {
  if (!Contains(x, y)) return Cell{};
  // Row-major index: on a 10-wide canvas, (3, 2) is cell 2*10+3 = 23; the size_t casts do the
  // product outside int.
  return cells_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Canvas::Put(int x, int y, char32_t ch, CellStyle style) {
  if (!Contains(x, y)) return;
  // A control character would move the terminal's cursor: show it as a mark.
  if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) ch = U'?';
  cells_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = {ch,
                                                                                           style};
}

void Canvas::Write(int x, int y, std::u32string_view text, CellStyle style) {
  // x advances for every character, dropped ones included, so text that starts left of the screen
  // keeps its alignment.
  for (char32_t ch : text) Put(x++, y, ch, style);
}

void Canvas::WriteUtf8(int x, int y, std::string_view text, CellStyle style) {
  Write(x, y, DecodeUtf8(text), style);
}

void Canvas::Fill(int x, int y, int width, char32_t ch, CellStyle style) {
  for (int i = 0; i < width; ++i) Put(x + i, y, ch, style);
}

std::string Canvas::RowText(int y) const {
  std::u32string row;
  // At is used rather than the vector, so an out-of-range y yields a row of blanks.
  for (int x = 0; x < width_; ++x) row.push_back(At(x, y).ch);
  return EncodeUtf8(row);
}
