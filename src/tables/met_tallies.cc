/*
 * Counts met hours by stability class and wind sector and lays the counts out as text tables.
 * Hours go in one at a time through add, which finds the sector from the direction; the table
 * functions only read the tallies.
 */
#include "tables/met_tallies.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr std::array<const char*, 16> kSectorNames = {"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
                                                      "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW"};

std::string formatted(const char* layout, auto... values) {
  char text[96];
  std::snprintf(text, sizeof text, layout, values...);
  return text;
}

}  // namespace

int windSector(double fromDegrees) {
  // fmod keeps the sign of its first argument, so -10 stays -10 and needs the full turn added to
  // become 350.
  double d = std::fmod(fromDegrees, 360.0);
  if (d < 0) d += 360.0;
  // Half a sector is added so that sectors are centred on their points. 350 gives 361.25 / 22.5,
  // floor 16, which the remainder brings back to 0, north; 11.25 gives exactly 1, NNE.
  return static_cast<int>(std::floor((d + 11.25) / 22.5)) % 16;
}

const char* windSectorName(int sector) { return kSectorNames.at(sector); }

double windFromDegrees(double towardDegrees) { return std::fmod(towardDegrees + 180.0, 360.0); }

void MetTallies::add(int stabilityClass, double fromDegrees, bool calm) {
  hours += 1;
  // An hour with a class outside 1 to 7 still counts in hours, so the classes can add up to less.
  if (stabilityClass >= 1 && stabilityClass <= 7) byClass[stabilityClass - 1] += 1;
  if (calm)
    calmHours += 1;
  else
    bySector[windSector(fromDegrees)] += 1;
}

std::vector<std::string> stabilityClassLines(const MetTallies& t) {
  std::string classes, counts;
  for (int c = 0; c < 7; ++c) {
    classes += formatted("%7c", 'A' + c);
    counts += formatted("%7d", t.byClass[c]);
  }
  return {"Hours by stability class:", "  class" + classes, "  hours" + counts};
}

std::vector<std::string> windTableLines(const MetTallies& t) {
  std::vector<std::string> lines = {
      formatted("Hours by the sector the wind blew from (%d not calm, %d calm):", t.hours - t.calmHours, t.calmHours)};
  for (int half = 0; half < 2; ++half) {
    std::string sectors = "  from ", counts = "  hours";
    for (int s = 8 * half; s < 8 * half + 8; ++s) {
      sectors += formatted("%7s", kSectorNames[s]);
      counts += formatted("%7d", t.bySector[s]);
    }
    lines.push_back(sectors);
    lines.push_back(counts);
  }
  return lines;
}
