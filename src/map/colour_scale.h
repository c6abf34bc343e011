#pragma once

#include <string>
#include <vector>

// A sequential colour scale, light yellow for the lowest values to dark red
// for the highest, over round bounds that hold every value.
// A diverging scale runs from blue through white at zero to red, for the
// change between two runs.
struct ColourScale {
  double lo = 0, hi = 1, step = 0.25;
  bool diverging = false;
};

// Round step near span / 4: 1, 2, 2.5 or 5 times a power of ten.
double niceStep(double span);
ColourScale makeColourScale(const std::vector<double>& values);
// Round bounds as far below zero as above it, holding every value.
ColourScale makeDivergingScale(const std::vector<double>& values);
// "#rrggbb" of a value, clamped to the bounds.
std::string colourAt(const ColourScale& scale, double value);
