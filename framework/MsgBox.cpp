/*
 * Shows the text through RuntimeScreen, which makes a screen on first use.
 */
#include "framework/MsgBox.h"

#include "framework/Runtime.h"

void MsgBox(const std::string& text) { RuntimeScreen().ShowMessage(text); }
