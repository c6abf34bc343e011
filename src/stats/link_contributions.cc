#include "stats/link_contributions.h"

#include <algorithm>
#include <vector>

#include "core/run_state.h"
#include "stats/averaging_period_codes.h"

namespace {

// Hours before the window's end that still belong to it.
int windowOffset(const RunState& state, AveragingPeriod period) { return periodHours(state, period) - 1; }

// The tables filled in the contribution pass: both for CO, the 24-hour one for
// PM (the run-period sums are formed in the main pass).
int lastSecondPassTable(const RunState& state) { return state.pollutant == Pollutant::PM ? 1 : 2; }

float& contribution(RunState& state, int k, int r, int t, int l) {
  return state.stats.contributions.linkContribution[LinkContributions::index(k, r, t, l)];
}

// Adds the hour's link values to the contribution sums of each (k, r, t)
// target: one add per link and target. The table holds a link's receptors
// side by side and the sums a target's links, so the links are taken a
// block at a time, each block's rows read once for every target.
struct Target {
  int k, r, t;
};
void addLinkValues(RunState& state, const std::vector<Target>& targets) {
  constexpr int kBlock = 16;
  for (int first = 1; first <= state.linkCount; first += kBlock) {
    const int last = std::min(first + kBlock - 1, state.linkCount);
    for (const Target& target : targets) {
      float* sums = &contribution(state, target.k, target.r, target.t, 0);
      for (int l = first; l <= last; ++l) sums[l] += state.concentrationAt(l, target.r);
    }
  }
}

bool inWindow(const LinkContributions& c, int k, int r, int t, int stamp) {
  return c.windowStart[k][r][t] <= stamp && stamp <= c.windowEnd[k][r][t];
}

}  // namespace

std::vector<AveragingPeriod> runPeriods(const RunState& state) {
  if (state.pollutant == Pollutant::PM) return {AveragingPeriod::TwentyFourHour, AveragingPeriod::RunPeriod};
  return {AveragingPeriod::EightHour, AveragingPeriod::OneHour};
}

int targetCount(const RunState& state, AveragingPeriod period) {
  if (period == AveragingPeriod::RunPeriod) return 1;
  if (period == AveragingPeriod::TwentyFourHour && state.endJulian == state.startJulian) return 1;
  return 2;
}

void recordWindows(RunState& state) {
  LinkContributions& c = state.stats.contributions;
  for (AveragingPeriod period : runPeriods(state)) {
    const int t = sumSlot(period);
    // For the 8-hour period the entries are the two separate windows already chosen.
    for (int r = 1; r <= state.receptorCount; ++r) {
      for (int k = 1; k <= targetCount(state, period); ++k) {
        c.windowEnd[k][r][t] = state.stats.fiveHighest[t].entry[r][k].endStamp;
        c.windowStart[k][r][t] = c.windowEnd[k][r][t] - windowOffset(state, period);
      }
    }
  }
}

bool hourNeeded(const RunState& state, int stamp) {
  const LinkContributions& c = state.stats.contributions;
  for (int t = 1; t <= lastSecondPassTable(state); ++t)
    for (int r = 1; r <= state.receptorCount; ++r)
      for (int k = 1; k <= 2; ++k)
        if (inWindow(c, k, r, t, stamp)) return true;
  return false;
}

void addRunPeriodRow(RunState& state, int link) {
  if (state.loop.passNumber > 1 || state.pollutant != Pollutant::PM) return;
  float* sums = &state.stats.contributions.runPeriodSums[LinkContributions::runPeriodAt(link, 0)];
  const float* row = &state.concentrationAt(link, 0);
  for (int r = 1; r <= state.receptorCount; ++r) sums[r] += row[r];
}

void keepRunPeriodSums(RunState& state) {
  const std::vector<float>& sums = state.stats.contributions.runPeriodSums;
  for (int r = 1; r <= state.receptorCount; ++r)
    for (int l = 1; l <= state.linkCount; ++l)
      contribution(state, 1, r, 2, l) = sums[LinkContributions::runPeriodAt(l, r)];
}

void addHourContributions(RunState& state) {
  // In the main pass only a PM run sums link values, row by row (addRunPeriodRow).
  if (state.loop.passNumber <= 1) return;
  std::vector<Target> targets;
  const int stamp = state.loop.hourStamp;
  const LinkContributions& c = state.stats.contributions;
  for (int t = 1; t <= lastSecondPassTable(state); ++t)
    for (int r = 1; r <= state.receptorCount; ++r)
      for (int k = 1; k <= 2; ++k)
        if (inWindow(c, k, r, t, stamp)) targets.push_back({k, r, t});
  addLinkValues(state, targets);
}

void divideContributions(RunState& state) {
  LinkContributions& c = state.stats.contributions;
  for (int r = 1; r <= state.receptorCount; ++r) {
    for (AveragingPeriod period : runPeriods(state)) {
      const int t = sumSlot(period);
      for (int k = 1; k <= targetCount(state, period); ++k) {
        const int divisor = state.stats.fiveHighest[t].entry[r][k].divisor;
        // A never-filled target has no divisor and keeps zero contributions.
        if (divisor == 0) continue;
        for (int l = 1; l <= state.linkCount; ++l) {
          float& value = contribution(state, k, r, t, l);
          value = value / static_cast<float>(divisor);
          c.linkTotal[k][r][t] += value;
        }
      }
    }
  }
}
