#include "stats/calm_durations.h"

#include <algorithm>

#include "core/run_state.h"
#include "format/layout_writer.h"
#include "report/page_header.h"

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

// One length: its count and the pairs held, ten to a line.
void writeLength(OutputFile& report, int length, int count, const std::vector<CalmOccurrence>& list) {
  const size_t held = list.size();
  for (size_t first = 0; first < held; first += 10) {
    LayoutValues values;
    if (first == 0) {
      values.emplace_back(length);
      values.emplace_back(count);
    }
    for (size_t i = first; i < std::min(first + 10, held); ++i) {
      values.emplace_back(list[i].julianDay);
      values.emplace_back(list[i].hour);
    }
    if (first == 0)
      writeLayout(report, "(13X,I2,11X,I3,8X,10('(',I3,',',I2,')',:))", values);
    else
      writeLayout(report, "(13X,2X,11X,3X,8X,10('(',I3,',',I2,')',:))", values);
  }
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

void writeCalmFrequencyPage(RunState& state) {
  OutputFile& report = state.files.report;
  writePageHeader(state);
  writeLayout(report,
              "(/,/,59X,'CALM DURATION FREQUENCY',/,/,9X,'  Hours of    Frequency',/,9X,'Consecutive       of    ',/,"
              "9X,'Calm Winds    Occurrence    (Julian day/hour ending',') of Significant Occurrences',/)");
  const CalmRuns& runs = state.stats.calm;
  bool any = false;
  for (size_t n = 1; n < runs.calmFrequency.size(); ++n) {
    if (runs.calmFrequency[n] == 0) continue;
    any = true;
    writeLength(report, static_cast<int>(n), runs.calmFrequency[n], runs.occurrences[n]);
  }
  if (any) return;
  writeBlankLine(report);
  writeFreeLine(report, {"          No calm wind hours were ", "encountered during this processing period."});
}
