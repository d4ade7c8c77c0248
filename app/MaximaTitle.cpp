/*
 * Builds the maxima line's text; for example temperature 61, clock 1340 and memory 2147 give "Max
 * Temp: 61  Max CLK: 1340  Max VRAM used: 2147 MB" in the shape with the unit.
 */
#include "app/MaximaTitle.h"

#include "framework/Int64.h"

std::string MaximaTitle(const Ostrel& app, MaximaShape shape) {
  std::string title =
      "Max Temp: " + Int64ToText(app.maxTemp) + "  Max CLK: " + Int64ToText(app.maxGPUCLK);
  if (shape == MaximaShape::TwoFields) return title;
  title += "  Max VRAM used: " + Int64ToText(app.maxGpuvramused);
  if (shape == MaximaShape::ThreeFieldsWithUnit) title += " MB";
  return title;
}
