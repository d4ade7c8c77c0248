#pragma once

// The keys the display answers to; every other key is Other.
enum class Key { Enter, Escape, Space, Up, Down, Left, Right, PageUp, PageDown, Home, End, Other };

// One thing the user did at the terminal, in screen cells (x across, y down).
struct InputEvent {
  enum class Kind {
    Key,
    Press,    // the first mouse button went down
    Drag,     // the mouse moved with the button down
    Release,  // the button came up
    Resize,   // the terminal changed its size
    Hangup,   // the terminal went away
  };

  Kind kind = Kind::Key;
  ::Key key = ::Key::Other;
  int x = 0;
  int y = 0;

  static InputEvent Pressed(::Key key) { return {Kind::Key, key, 0, 0}; }
  static InputEvent Mouse(Kind kind, int x, int y) { return {kind, ::Key::Other, x, y}; }
};
