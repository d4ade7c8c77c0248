#pragma once

#include <string>

// Windows, menus and the menu bar belong to the main thread: called from any
// other thread, their operations raise ThreadAccessingUIException.
void RequireMainThread(const std::string& operation);
