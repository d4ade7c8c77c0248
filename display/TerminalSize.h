#pragma once

// The size of the terminal in character cells.
struct TerminalSize {
  int width = 0;
  int height = 0;
};
