/*
 * Keeps the slider's whole value between the ceiling of the minimum and the floor of the maximum,
 * clamping again whenever either end moves.
 */
#include "toolkit/NSSliderMBS.h"

#include <cmath>

#include "framework/Runtime.h"

void NSSliderMBS::minValue(double value) {
  minValue_ = value;
  // Clamps the current value again against the new range.
  intValue(intValue());
}

void NSSliderMBS::maxValue(double value) {
  maxValue_ = value;
  intValue(intValue());
}

// Example: with range 0.5 to 3.7 the bounds are 1 and 3, so 5 becomes 3 and 0 becomes 1.
int64_t NSSliderMBS::Clamp(int64_t value) const {
  // A range set the wrong way round holds its lower end.
  auto low = static_cast<int64_t>(std::ceil(minValue_));
  auto high = static_cast<int64_t>(std::floor(maxValue_));
  if (value > high) value = high;
  if (value < low) value = low;
  return value;
}

void NSSliderMBS::intValue(int64_t value) { NSControlMBS::intValue(Clamp(value)); }

void NSSliderMBS::MoveByUser(int64_t value) {
  intValue(value);
  Ref<NSSliderMBS> self = RefTo(*this);
  // Action runs later in the loop, not within this call; the lambda carries its own reference to
  // the slider.
  RuntimeEventLoop().Deliver([self] { self->RaiseAction(); });
}
