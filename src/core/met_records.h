#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tables/met_tallies.h"

// One hour of the met data file, as the hour loop uses it.
struct MetHour {
  int year = 0, month = 0, day = 0, hour = 0;
  float windDirection = 0;  // bearing toward which the air moves
  float windSpeed = 0;      // 1.0 in a calm hour
  float temperature = 0;
  int stabilityClassRead = 0;
  float ruralMixHeight = 0, urbanMixHeight = 0;
  int julianDay = 0;
  int stabilityClass = 0;   // effective class
  float mixHeight = 0;
  bool calm = false;
};

struct MetState {
  bool metStartFound = false;
  bool metBannerWritten = false;
  // The run period's hours of the main pass, by class and wind sector, and
  // whether every direction so far is a whole number from 0 to 36 (with at
  // least two different ones): what the warnings of a met file in the wrong
  // units and the check's tables are made of.
  MetTallies runHours;
  bool directionsUpTo36 = true;
  bool directionsDiffer = false;
  float firstDirection = 0;
  // A checksum of the met bytes each hour of the main pass read, in hour
  // order; the contribution pass reads the file again and compares.
  std::uint64_t hourChecksum = 0;
  std::vector<std::uint64_t> mainPassChecksums;
  std::size_t hoursCompared = 0;
};

// Site-dependent dispersion coefficients, indexed by class 1 to 6.
struct DispersionCoefficients {
  std::array<float, 7> lnSigmaZ10k{};
  std::array<float, 7> sigmaYCoef{};
  std::array<float, 7> sigmaYExp{};
  // Per class, the bounds of the lateral reach by downwind distance, for
  // the lane kernels (lateralReachBounds, dispersion/element_plume.h).
  std::array<std::vector<float>, 7> lateralReachBounds{};
  float VS = 0, VD = 0;  // metres per second
  float netDepositionVelocity = 0;
};
