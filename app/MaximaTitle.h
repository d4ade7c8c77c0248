#pragma once

#include <string>

#include "app/Ostrel.h"

// The maxima line's title in its three shapes.
enum class MaximaShape {
  TwoFields,           // temperature and core clock, as the menu is built
  ThreeFields,         // and video memory, after a raise of clock or temperature
  ThreeFieldsWithUnit  // and " MB", after a raise of video memory
};

std::string MaximaTitle(const Ostrel& app, MaximaShape shape);
