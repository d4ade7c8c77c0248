#pragma once

#include <memory>

#include "framework/Screen.h"

// Which display a process gets: the terminal when standard input and output
// are both terminals that can be driven full-screen, line output otherwise.
std::unique_ptr<Screen> ChooseScreen(bool inputIsTerminal, bool outputIsTerminal);
// The choice for this process's standard input and output.
std::unique_ptr<Screen> ScreenForThisProcess();
