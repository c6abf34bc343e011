#pragma once

#include <array>
#include <string>
#include <vector>

// The hours of a met record set counted by stability class (1 to 7, A to G)
// and, for the hours that are not calm, by the 16 sectors of the compass the
// wind blows from (0 N, 1 NNE, ... 15 NNW, each 22.5 degrees wide and
// centred on its point).
struct MetTallies {
  int hours = 0;
  int calmHours = 0;
  std::array<int, 7> byClass{};
  std::array<int, 16> bySector{};

  // One hour: its stability class as written (1 to 7), the direction the
  // wind blows from in degrees, and whether the hour is calm.
  void add(int stabilityClass, double fromDegrees, bool calm);
};

// The sector of a from-direction, 0 to 15; a direction on the boundary of
// two sectors (11.25, 33.75, ...) counts in the one clockwise of it.
int windSector(double fromDegrees);
const char* windSectorName(int sector);

// The from-direction of a met record's direction (the bearing the air moves toward).
double windFromDegrees(double towardDegrees);

// The tallies as lines of text: the hours by class; the wind table of the
// hours that are not calm by sector, N to SSE and S to NNW.
std::vector<std::string> stabilityClassLines(const MetTallies& tallies);
std::vector<std::string> windTableLines(const MetTallies& tallies);
