#pragma once

#include <termios.h>

#include <string_view>

// Gives the terminal back when the process dies of a crash signal (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT) while the display holds it, then lets the
// signal take its default action, so that the exit status and a core dump
// stay true. The handler may only make async-signal-safe calls, so all it
// needs is prepared beforehand: the terminal's modes as they were and the
// bytes that undo what the display turned on.
namespace TerminalRescue {

// Keeps the modes and the bytes (at most 512) and installs the handlers;
// called again, it replaces what it keeps.
void Arm(int fd, const termios& modes, std::string_view reset);
// Puts back the handlers that were there before.
void Disarm();

}  // namespace TerminalRescue
