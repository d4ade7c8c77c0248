#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "display/Cell.h"

// The cells of a whole screen. Drawing outside it is cut off, so painters
// never need to clip for themselves.
class Canvas {
 public:
  Canvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // The cell at (x, y); a blank plain cell outside the screen.
  Cell At(int x, int y) const;
  void Put(int x, int y, char32_t ch, CellStyle style);
  // Writes the characters left to right from x; those outside are dropped.
  void Write(int x, int y, std::u32string_view text, CellStyle style);
  void WriteUtf8(int x, int y, std::string_view text, CellStyle style);
  // Fills width cells from x with the character.
  void Fill(int x, int y, int width, char32_t ch, CellStyle style);

  // A row's characters as UTF-8, trailing blanks kept: for tests and logs.
  std::string RowText(int y) const;

 private:
  int width_;
  int height_;
  std::vector<Cell> cells_;
};
