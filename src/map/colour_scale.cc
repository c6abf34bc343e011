/*
 * Derives round bounds and a step from a set of values, then turns a single value into a hex
 * colour by linear interpolation between nine colour stops. Both functions that make a scale size
 * it through niceStep; colourAt works on the finished scale, whose diverging flag selects the
 * table of stops. No state is kept between calls.
 */
#include "map/colour_scale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace {

struct Rgb {
  double r, g, b;
};

// Yellow-orange-red in nine steps, light to dark.
constexpr std::array<Rgb, 9> kStops{{{255, 255, 204}, {255, 237, 160}, {254, 217, 118}, {254, 178, 76},
                                     {253, 141, 60}, {252, 78, 42}, {227, 26, 28}, {189, 0, 38}, {128, 0, 38}}};

// Blue for a fall, white for no change, red for a rise.
constexpr std::array<Rgb, 9> kDivergingStops{{{33, 102, 172}, {67, 147, 195}, {146, 197, 222}, {209, 229, 240},
                                              {247, 247, 247}, {253, 219, 199}, {244, 165, 130}, {214, 96, 77},
                                              {178, 24, 43}}};

double fraction(const ColourScale& scale, double value) {
  // Negated so that NaN bounds end here too; a scale without width gives the last stop's colour.
  if (!(scale.hi > scale.lo)) return 1.0;
  return std::clamp((value - scale.lo) / (scale.hi - scale.lo), 0.0, 1.0);
}

Rgb rgbAt(const ColourScale& scale, double value) {
  const auto& stops = scale.diverging ? kDivergingStops : kStops;
  const double position = fraction(scale, value) * (stops.size() - 1);
  // The upper bound gives position 8; holding the index at 7 makes t equal 1 and keeps stops[i +
  // 1] inside the table.
  const size_t i = std::min(static_cast<size_t>(position), stops.size() - 2);
  const double t = position - static_cast<double>(i);
  const Rgb& a = stops[i];
  const Rgb& b = stops[i + 1];
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

}  // namespace

double niceStep(double span) {
  if (!(span > 0)) return 1.0;
  const double raw = span / 4;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  // A span of 30 gives raw 7.5 and power 1, so 10 is the first multiple to reach it. The small
  // slack keeps rounding error from pushing an exact fit to the next multiple.
  for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (m * power >= raw * (1 - 1e-9)) return m * power;
  return 10 * power;
}

ColourScale makeColourScale(const std::vector<double>& values) {
  if (values.empty()) return {};
  const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
  double lo = *lowest, hi = *highest;
  if (hi - lo < 1e-9) {
    // One value: a scale from zero, so that the value takes the darkest colour.
    lo = std::min(0.0, lo);
    if (hi - lo < 1e-9) hi = lo + 1;
  }
  const double step = niceStep(hi - lo);
  // Values from 3 to 47 give a step of 20 and bounds of 0 and 60.
  return {std::floor(lo / step + 1e-9) * step, std::ceil(hi / step - 1e-9) * step, step};
}

ColourScale makeDivergingScale(const std::vector<double>& values) {
  double reach = 0;
  for (double v : values)
    if (std::isfinite(v)) reach = std::max(reach, std::fabs(v));
  if (reach < 1e-9) reach = 1;
  // Half the span on each side: steps of the side's round size.
  const double step = niceStep(2 * reach);
  // A reach of 7 gives a step of 5 and bounds of -10 and 10.
  const double bound = std::ceil(reach / step - 1e-9) * step;
  return {-bound, bound, step, true};
}

std::string colourAt(const ColourScale& scale, double value) {
  const Rgb c = rgbAt(scale, value);
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", static_cast<int>(std::lround(c.r)),
                static_cast<int>(std::lround(c.g)), static_cast<int>(std::lround(c.b)));
  return buffer;
}

