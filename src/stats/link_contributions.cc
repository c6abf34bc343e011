#include "stats/link_contributions.h"

#include "core/run_state.h"
#include "stats/averaging_period_codes.h"

namespace {

constexpr int kPollutantPM = 1;

// Hours before the window's end that still belong to it.
int windowOffset(const RunState& state, int code) {
  switch (code) {
    case 1: return 7;
    case 2: return 0;
    case 3: return 23;
    default: return runHours(state) - 1;
  }
}

// The tables filled in the contribution pass: both for CO, the 24-hour one for
// PM (the run-period sums are formed in the main pass).
int lastSecondPassTable(const RunState& state) { return state.pollutantKind == kPollutantPM ? 1 : 2; }

float& contribution(RunState& state, int k, int r, int t, int l) {
  return state.stats.contributions.linkContribution[LinkContributions::index(k, r, t, l)];
}

void addLinkValues(RunState& state, int k, int r, int t) {
  for (int l = 1; l <= state.linkCount; ++l) contribution(state, k, r, t, l) += state.concentrationAt(l, r);
}

bool inWindow(const LinkContributions& c, int k, int r, int t, int stamp) {
  return c.windowStart[k][r][t] <= stamp && stamp <= c.windowEnd[k][r][t];
}

}  // namespace

std::vector<int> runCodes(const RunState& state) {
  if (state.pollutantKind == kPollutantPM) return {3, 4};
  return {1, 2};
}

int targetCount(const RunState& state, int code) {
  if (code == 4) return 1;
  if (code == 3 && state.endJulian == state.startJulian) return 1;
  return 2;
}

void recordWindows(RunState& state) {
  LinkContributions& c = state.stats.contributions;
  for (int code : runCodes(state)) {
    const int t = sumSlot(code);
    // For code 1 the entries are the two separate 8-hour windows already chosen.
    for (int r = 1; r <= state.receptorCount; ++r) {
      for (int k = 1; k <= targetCount(state, code); ++k) {
        c.windowEnd[k][r][t] = state.stats.fiveHighest[t].entry[r][k].endStamp;
        c.windowStart[k][r][t] = c.windowEnd[k][r][t] - windowOffset(state, code);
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

void addHourContributions(RunState& state) {
  if (state.loop.passNumber <= 1) {
    // Main pass: every hour of a PM run goes into the run-period target.
    if (state.pollutantKind != kPollutantPM) return;
    for (int r = 1; r <= state.receptorCount; ++r) addLinkValues(state, 1, r, 2);
    return;
  }
  const int stamp = state.loop.hourStamp;
  const LinkContributions& c = state.stats.contributions;
  for (int t = 1; t <= lastSecondPassTable(state); ++t)
    for (int r = 1; r <= state.receptorCount; ++r)
      for (int k = 1; k <= 2; ++k)
        if (inWindow(c, k, r, t, stamp)) addLinkValues(state, k, r, t);
}

void divideContributions(RunState& state) {
  LinkContributions& c = state.stats.contributions;
  for (int r = 1; r <= state.receptorCount; ++r) {
    for (int code : runCodes(state)) {
      const int t = sumSlot(code);
      for (int k = 1; k <= targetCount(state, code); ++k) {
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
