#include "stats/calm_durations.h"

#include "core/run_state.h"

namespace {

// The last calm hour of a run that ends now: the hour before the current one.
CalmOccurrence previousHour(const LoopState& loop) {
  if (loop.currentHour == 1) return CalmOccurrence{loop.currentDay - 1, 24};
  return CalmOccurrence{loop.currentDay, loop.currentHour - 1};
}

void recordRun(CalmRuns& calm, int length, CalmOccurrence end) {
  if (static_cast<int>(calm.calmFrequency.size()) <= length) {
    calm.calmFrequency.resize(length + 1, 0);
    calm.occurrences.resize(length + 1);
  }
  calm.calmFrequency[length] += 1;
  auto& list = calm.occurrences[length];
  if (static_cast<int>(list.size()) < CalmRuns::kMaxOccurrences) list.push_back(end);
}

}  // namespace

void noteCalmHour(RunState& state, bool calm) {
  CalmRuns& runs = state.stats.calm;
  if (calm) {
    runs.calmRunLength += 1;  // true length: a calm of a day or more is one run
    if (state.loop.passNumber <= 1) runs.calmHours += 1;
    return;
  }
  // Only the main pass records; every pass keeps the length up to date.
  if (runs.calmRunLength > 0 && state.loop.passNumber <= 1)
    recordRun(runs, runs.calmRunLength, previousHour(state.loop));
  runs.calmRunLength = 0;
}
