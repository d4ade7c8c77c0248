#pragma once

#include <cstdint>

#include "toolkit/NSSliderMBS.h"

// How a slider maps onto a track of cells: where its knob stands and which
// value each cell stands for. The ends of the track are the ends of the range.
class SliderGeometry {
 public:
  // The whole values the slider can hold.
  static int64_t Lowest(const NSSliderMBS& slider);
  static int64_t Highest(const NSSliderMBS& slider);
  // The value moved by the step and kept within the range.
  static int64_t Stepped(const NSSliderMBS& slider, int64_t step);
  // The cell of a track `cells` wide on which the knob stands.
  static int KnobCell(const NSSliderMBS& slider, int cells);
  // The value a cell of the track stands for; cells beyond the ends give the ends.
  static int64_t ValueAtCell(const NSSliderMBS& slider, int cells, int cell);
};
