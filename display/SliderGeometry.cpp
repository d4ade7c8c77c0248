#include "display/SliderGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A whole number of the double, kept within what an int64_t holds.
int64_t Saturated(double value) {
  constexpr double kLimit = 4e18;  // so that a difference of two still fits
  if (std::isnan(value)) return 0;
  return static_cast<int64_t>(std::clamp(value, -kLimit, kLimit));
}

}  // namespace

int64_t SliderGeometry::Lowest(const NSSliderMBS& slider) {
  return Saturated(std::ceil(slider.minValue()));
}

int64_t SliderGeometry::Highest(const NSSliderMBS& slider) {
  // A range set the wrong way round holds its lower end only, as the slider does.
  return std::max(Lowest(slider), Saturated(std::floor(slider.maxValue())));
}

int64_t SliderGeometry::Stepped(const NSSliderMBS& slider, int64_t step) {
  int64_t value = std::clamp(slider.intValue(), Lowest(slider), Highest(slider));
  int64_t room = step > 0 ? Highest(slider) - value : Lowest(slider) - value;
  return value + (step > 0 ? std::min(step, room) : std::max(step, room));
}

int SliderGeometry::KnobCell(const NSSliderMBS& slider, int cells) {
  int64_t low = Lowest(slider);
  int64_t high = Highest(slider);
  if (cells <= 1 || high == low) return 0;
  int64_t value = std::clamp(slider.intValue(), low, high);
  double share = static_cast<double>(value - low) / static_cast<double>(high - low);
  return static_cast<int>(std::lround(share * (cells - 1)));
}

int64_t SliderGeometry::ValueAtCell(const NSSliderMBS& slider, int cells, int cell) {
  int64_t low = Lowest(slider);
  int64_t high = Highest(slider);
  if (cells <= 1) return low;
  cell = std::clamp(cell, 0, cells - 1);
  double share = static_cast<double>(cell) / (cells - 1);
  return low + std::llround(share * static_cast<double>(high - low));
}
