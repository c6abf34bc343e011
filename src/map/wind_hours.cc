/*
 * Counts hours by wind sector and speed band; calm hours enter the total but not the table.
 */
#include "map/wind_hours.h"

#include "tables/met_tallies.h"

namespace {

constexpr double kBandFloors[kWindSpeedBands] = {1, 2, 3, 5, 8};  // m/s

// A band includes its floor: 3.0 gives band 2. Speeds below 2, even those under 1, give band 0.
int bandOf(double speed) {
  int band = 0;
  while (band + 1 < kWindSpeedBands && speed >= kBandFloors[band + 1]) ++band;
  return band;
}

}  // namespace

void WindRoseHours::add(double towardDegrees, double speed, bool calm) {
  hours += 1;
  if (calm) {
    calmHours += 1;
    return;
  }
  bySectorAndBand[windSector(windFromDegrees(towardDegrees))][bandOf(speed)] += 1;
}
