#pragma once

#include <vector>

#include "framework/Runtime.h"

// The wrapper classes' plugin. Its initialiser records its entry point with
// the runtime; binding the plugins (InitPluginEntrypoints) calls the entry,
// which registers the wrapper classes and installs the platform services
// they stand on. Before that, the wrapper classes are not usable.
const std::vector<Initializer>& PluginInitializers();
void MBSPluginEntry();
// Raises RuntimeException unless the plugin has been bound.
void RequirePluginBound(const char* what);
