#pragma once

#include <string>

// Shows the text in a modal message box; returns once the user dismissed it.
void MsgBox(const std::string& text);
