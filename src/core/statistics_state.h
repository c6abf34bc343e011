#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "core/limits.h"

// The averaging periods, by their codes: CO 8-hour running and 1-hour, PM
// 24-hour and run period (annual when the run covers at least 365 days).
enum class AveragingPeriod { EightHour = 1, OneHour = 2, TwentyFourHour = 3, RunPeriod = 4 };

// A value for each averaging period, held at the period's code.
template <typename T>
struct PerPeriod {
  std::array<T, 5> byCode{};  // [1..4]
  T& operator[](AveragingPeriod p) { return byCode[static_cast<std::size_t>(p)]; }
  const T& operator[](AveragingPeriod p) const { return byCode[static_cast<std::size_t>(p)]; }
};

// Running sums of the averaging periods. Receptor indices start at 1.
struct HourlyMaximum {
  float total = 0, background = 0, linkSum = 0;
  int windDirection = 0, julianDay = 0, hour = 0;
};

struct AveragingState {
  // concentrationSum[r][slot], slot 1 or 2
  std::array<std::array<float, 3>, kMaxReceptors + 1> concentrationSum{};
  PerPeriod<float> backgroundSum;
  PerPeriod<int> validHours;
  std::array<int, 25> validRing{};
  std::array<float, 25> backgroundRing{};
  std::array<std::array<float, 25>, kMaxReceptors + 1> linkSumRing{};
  int ringOutIndex = 16;
  std::array<HourlyMaximum, kMaxReceptors + 1> hourlyMaximum{};
  float overallMaximum = 0;
  int overallMaximumReceptor = 1;
  // The current hour, formed by the rounding and totals step.
  std::array<float, kMaxReceptors + 1> hourTotal{};    // T(r)
  std::array<float, kMaxReceptors + 1> hourLinkSum{};  // S(r)
  float hourBackground = 0;                            // B
};

struct RankedEntry {
  float value = 0;
  float backgroundAverage = 0;
  int endStamp = 0;
  int calmHours = 0;
  int divisor = 0;
};

// Two five-highest tables: table 1 for the 8-hour and 24-hour periods, table 2
// for the 1-hour and run periods (see sumSlot).
struct FiveHighestTable {
  std::array<std::array<RankedEntry, 6>, kMaxReceptors + 1> entry{};  // [r][1..5]
};

// Every 8-hour running average of the main pass (CO), so that the highest
// and the highest window separate from it can be chosen exactly.
struct EightHourAverages {
  struct Window {
    int endStamp = 0;
    float backgroundAverage = 0;
    int calmHours = 0;
    int divisor = 0;
  };
  std::vector<Window> windows;                              // in time order
  std::array<std::vector<float>, kMaxReceptors + 1> value;  // [r][window index]
  // Capacity for a leap year is reserved at the first window.
  // The two chosen windows of each receptor are stored, with their own calm
  // hours and divisors, as entries 1 and 2 of five-highest table 1.
};

struct CalmOccurrence {
  int julianDay = 0;
  int hour = 0;
};

struct CalmRuns {
  // At most this many occurrences of one length are held; the count goes on.
  static constexpr int kMaxOccurrences = 1999;
  int calmRunLength = 0;
  int calmHours = 0;  // calm hours of the main pass
  // Indexed by run length (1 to the longest run seen, true length, no
  // reset at 24 hours); calmFrequency counts every run of that length,
  // occurrences holds the end day and hour of the first kMaxOccurrences of
  // them, in the order recorded.
  std::vector<int> calmFrequency;
  std::vector<std::vector<CalmOccurrence>> occurrences;
};

// Link contributions for the two ranked averages (k = 1, 2) of each table.
struct LinkContributions {
  // [k][r][t] windows; [k][r][t][l] sums
  std::array<std::array<std::array<int, 3>, kMaxReceptors + 1>, 3> windowEnd{};
  std::array<std::array<std::array<int, 3>, kMaxReceptors + 1>, 3> windowStart{};
  std::array<std::array<std::array<float, 3>, kMaxReceptors + 1>, 3> linkTotal{};
  std::vector<float> linkContribution;  // sized 3*(R+1)*3*(L+1) at start-up; see index()
  static int index(int k, int r, int t, int l) {
    return ((k * (kMaxReceptors + 1) + r) * 3 + t) * (kMaxLinks + 1) + l;
  }
  // A PM main pass sums every hour's link values into the run-period target.
  // It holds them here meanwhile, laid out as the hour's table is (a link's
  // receptors side by side, see runPeriodAt), so that each worker adds the
  // rows it computed; they go into linkContribution when the pass ends.
  std::vector<float> runPeriodSums;  // sized (L+1)*(R+1) at start-up
  static int runPeriodAt(int l, int r) { return l * (kMaxReceptors + 1) + r; }
};

struct StatisticsState {
  AveragingState averaging;
  std::array<FiveHighestTable, 3> fiveHighest;  // [1], [2]
  EightHourAverages eightHour;
  CalmRuns calm;
  LinkContributions contributions;
  std::array<std::array<char, 3>, kMaxReceptors + 1> columnMark{};  // [r][1..2], ' ' or '*'

  StatisticsState() {
    for (auto& marks : columnMark) marks.fill(' ');
  }
};
