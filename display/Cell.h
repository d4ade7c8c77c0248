#pragma once

#include <cstdint>

// What a cell looks like, named by its role; the terminal decides how each
// role is shown (reverse video, colours).
enum class CellStyle : uint8_t {
  Plain,         // the screen below the status bar
  Bar,           // the status bar
  BarHighlight,  // a status item whose menu is open
  Menu,          // a menu's frame and lines
  MenuSelected,  // the selected menu line
  Track,         // a slider's track
  Knob,          // a slider's knob
  Label,         // a text view with a background colour
  Box,           // a message box
  Button,        // a message box's button
};

// One character cell of the screen.
struct Cell {
  char32_t ch = U' ';
  CellStyle style = CellStyle::Plain;

  bool operator==(const Cell&) const = default;
};
