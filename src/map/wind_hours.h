#pragma once

#include <array>

// The run period's winds by the sector they blew from (16, N first) and by
// speed band; calm hours (below 1 m/s) apart, as the run counts them.
constexpr int kWindSpeedBands = 5;  // 1-2, 2-3, 3-5, 5-8, 8 m/s and above

struct WindRoseHours {
  bool read = false;  // false: the met hours of the run period could not be read
  int hours = 0, calmHours = 0;
  using Table = std::array<std::array<int, kWindSpeedBands>, 16>;
  Table bySectorAndBand{};

  // One hour of the met data file: the direction the air moves toward, the
  // speed in m/s and whether the run counts it calm.
  void add(double towardDegrees, double speed, bool calm);
};
