/*
 * An RGBA colour whose components are fixed at construction; the constructor stores them without
 * clamping.
 */
#pragma once

#include "framework/Object.h"
#include "framework/Ref.h"

// A colour, components from 0 to 1.
class NSColorMBS : public Object {
 public:
  NSColorMBS(double red, double green, double blue, double alpha)
      : red(red), green(green), blue(blue), alpha(alpha) {}

  static Ref<NSColorMBS> lightGrayColor() {
    // Each channel is 2/3 in floating point, about 0.667, and the colour is opaque.
    return NewObject<NSColorMBS>(2 / 3.0, 2 / 3.0, 2 / 3.0, 1.0);
  }

  const double red;
  const double green;
  const double blue;
  const double alpha;

  std::string ClassName() const override { return "NSColorMBS"; }
};
