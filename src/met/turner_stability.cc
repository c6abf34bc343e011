/*
 * Rates the stability of an hour. Cloud, ceiling and the sun's altitude are reduced to a net
 * radiation index, the wind to whole knots, and turnerClass looks the pair up in a table.
 */
#include "met/turner_stability.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double kMetresPerSecondPerKnot = 0.514444;
constexpr double kLowCeilingFeet = 7000.0;
constexpr double kMiddleCeilingFeet = 16000.0;

// Rows by wind speed in knots (0-1, 2-3, 4-5, 6, 7, 8-9, 10, 11, 12 and
// above), columns by net radiation index 4 down to -2.
constexpr std::array<std::array<int, 7>, 9> kClasses = {{
    {1, 1, 2, 3, 4, 6, 7},
    {1, 2, 2, 3, 4, 6, 7},
    {1, 2, 3, 4, 4, 5, 6},
    {2, 2, 3, 4, 4, 5, 6},
    {2, 2, 3, 4, 4, 4, 5},
    {2, 3, 3, 4, 4, 4, 5},
    {3, 3, 4, 4, 4, 4, 5},
    {3, 3, 4, 4, 4, 4, 4},
    {3, 4, 4, 4, 4, 4, 4},
}};

int speedRow(int knots) {
  if (knots <= 1) return 0;
  if (knots <= 3) return 1;
  if (knots <= 5) return 2;
  if (knots <= 7) return knots - 3;
  if (knots <= 9) return 5;
  // 10 and 11 knots give rows 6 and 7; from 12 on the row stays 8.
  return std::min(knots - 4, 8);
}

int insolationClass(double altitude) {
  if (altitude > 60.0) return 4;
  if (altitude > 35.0) return 3;
  if (altitude > 15.0) return 2;
  return 1;
}

}  // namespace

int netRadiationIndex(const TurnerSky& sky) {
  const bool lowCeiling = sky.ceilingFeet < kLowCeilingFeet;
  // Tested before the night branch, because a low overcast gives 0 by day and night alike.
  if (sky.cloudTenths == 10 && lowCeiling) return 0;
  if (sky.night) return sky.cloudTenths <= 4 ? -2 : -1;
  int index = insolationClass(sky.solarAltitude);
  if (sky.cloudTenths > 5) {
    if (lowCeiling)
      index -= 2;
    else if (sky.ceilingFeet < kMiddleCeilingFeet)
      index -= 1;
    if (sky.cloudTenths == 10) index -= 1;  // the ceiling is 7,000 ft or above here
  }
  // Cloud cannot take a daytime hour below 1: class 1 less 2 is -1 and comes back as 1.
  return std::max(index, 1);
}

int wholeKnots(double speed) { return static_cast<int>(std::floor(speed / kMetresPerSecondPerKnot + 0.5)); }

// The index must be -2 to 4, since it selects the column unchecked. Index 2 at 6 knots is row 3,
// column 2: class 3.
int turnerClass(int index, int knots) { return kClasses[speedRow(knots)][4 - index]; }

int tenthsFromOktas(int oktas) {
  if (oktas >= 9) return 10;
  return (oktas * 10 + 4) / 8;  // half up: x10/8 has a fraction of .25, .5 or .75
}
