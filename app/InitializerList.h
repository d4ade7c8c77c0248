#pragma once

#include <vector>

#include "framework/Runtime.h"

// The whole initialiser list in its order: the framework's entries, the
// plugin's, then the program's own.
std::vector<Initializer> InitializerList();
// The program's own entries alone.
const std::vector<Initializer>& ProgramInitializers();
