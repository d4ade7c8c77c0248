/*
 * Chooses between the full-screen terminal display and plain line output for a process.
 */
#include "display/ScreenChoice.h"

#include <unistd.h>

#include "display/CursesTerminal.h"
#include "display/LineOutputScreen.h"
#include "display/TerminalScreen.h"

std::unique_ptr<Screen> ChooseScreen(bool inputIsTerminal, bool outputIsTerminal) {
  if (inputIsTerminal && outputIsTerminal && CursesTerminal::Supported()) {
    return std::make_unique<TerminalScreen>(std::make_unique<CursesTerminal>());
  }
  return std::make_unique<LineOutputScreen>();
}

std::unique_ptr<Screen> ScreenForThisProcess() {
  // isatty gives 1 only for a terminal, so an error or a redirected stream picks line output.
  return ChooseScreen(isatty(STDIN_FILENO) == 1, isatty(STDOUT_FILENO) == 1);
}
