#pragma once

#include "app/Ostrel.h"

// Set mode copies the reading into the maxima (the first reading at start);
// raise mode lifts each maximum the reading exceeds and retitles the maxima
// line after each lift (every tick).
enum class ReadingMode { Set, Raise };

extern const char* const kNoStatisticsMessage;

// One reading of the GPU at index gpu_count - 1: stores the core clock,
// temperature and video memory, keeps the maxima, sets the encoder and
// decoder flags and writes the status title. Without statistics it shows
// the message and quits.
void TakeStatisticsReading(Ostrel& app, ReadingMode mode);
