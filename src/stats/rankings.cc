/*
 * Turns completed averaging sums into ranked averages per receptor. Most periods go straight into
 * a five-highest table, one candidate at a time, as each average completes. The 8-hour averages
 * are first stored hour by hour, and the two separate windows are picked from that list once the
 * main pass is over. Table entries and ranks count from 1, and an entry's end stamp is what later
 * places its window in time. The column marks are set and cleared on their own, for printing.
 */
#include "stats/rankings.h"

#include <cstdlib>

#include "core/run_state.h"
#include "format/layout_writer.h"
#include "stats/averaging_period_codes.h"

namespace {

constexpr int kEntries = 5;

// Places the entry in the receptor's five highest; an average equal to one
// already held ranks below it, and zero never enters.
void insertRanked(RunState& state, std::array<RankedEntry, 6>& entries, const RankedEntry& candidate) {
  // Entry 5 is the smallest held, so one test turns most candidates away; written as a negation,
  // it turns a NaN away too.
  if (!(candidate.value > entries[kEntries].value)) return;
  for (int j = 1; j <= kEntries; ++j) {
    if (candidate.value > entries[j].value) {
      // Shifts from the bottom up so that no entry is overwritten before it is copied. With 9, 7,
      // 7, 4, 2 held, a new 7 first beats the 4 at j = 4: the 4 moves to rank 5 and the 2 drops
      // out.
      for (int m = kEntries; m > j; --m) entries[m] = entries[m - 1];
      entries[j] = candidate;
      return;
    }
  }
  writeLayout(state.files.report, "(' ERROR IN RANKING END-TO-END AVERAGES')");
}

// Index of the largest average above zero among the receptor's 8-hour
// windows, the earliest on ties; -1 when there is none. With a positive
// `awayFrom`, only windows sharing no hour with the window ending then count.
int largestWindow(const EightHourAverages& eight, const std::vector<float>& values, int awayFrom) {
  int best = -1;
  float bestValue = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    // Windows are 8 hours long, so end stamps 20 and 27 share hour 20, while 20 and 28 share none.
    if (awayFrom > 0 && std::abs(eight.windows[i].endStamp - awayFrom) < 8) continue;
    if (values[i] > bestValue) {
      bestValue = values[i];
      best = static_cast<int>(i);
    }
  }
  return best;
}

RankedEntry eightHourEntry(const EightHourAverages& eight, const std::vector<float>& values, int index) {
  if (index < 0) return RankedEntry{};
  const EightHourAverages::Window& w = eight.windows[index];
  return RankedEntry{values[index], w.backgroundAverage, w.endStamp, w.calmHours, w.divisor};
}

}  // namespace

void rankFiveHighest(RunState& state, AveragingPeriod period) {
  // The divisor is the same for all receptors, so it is fetched once.
  const PeriodAverage sums = periodAverage(state, period);
  const int slot = sumSlot(period);
  FiveHighestTable& table = state.stats.fiveHighest[slot];
  for (int i = 1; i <= state.receptorCount; ++i) {
    const float average = state.stats.averaging.concentrationSum[i][slot] / static_cast<float>(sums.divisor);
    insertRanked(state, table.entry[i],
                 RankedEntry{average, sums.backgroundAverage, state.loop.hourStamp, sums.calmHours, sums.divisor});
  }
}

void rankEightHourCandidates(RunState& state) {
  if (state.loop.hoursProcessed < 8) return;  // the first window ends at the 8th hour of the run
  EightHourAverages& eight = state.stats.eightHour;
  if (eight.windows.capacity() == 0) {
    eight.windows.reserve(kMaxHoursOfYear);
    for (int i = 1; i <= state.receptorCount; ++i) eight.value[i].reserve(kMaxHoursOfYear);
  }
  const PeriodAverage period = periodAverage(state, AveragingPeriod::EightHour);
  // Window n and element n of each receptor's values belong together, so both must grow in the
  // same call. A 24-hour run stores 17 windows, for hours 8 to 24.
  eight.windows.push_back({state.loop.hourStamp, period.backgroundAverage, period.calmHours, period.divisor});
  for (int i = 1; i <= state.receptorCount; ++i)
    eight.value[i].push_back(state.stats.averaging.concentrationSum[i][1] / static_cast<float>(period.divisor));
}

void selectNonOverlappingEightHour(RunState& state) {
  const EightHourAverages& eight = state.stats.eightHour;
  for (int i = 1; i <= state.receptorCount; ++i) {
    const std::vector<float>& values = eight.value[i];
    const RankedEntry highest = eightHourEntry(eight, values, largestWindow(eight, values, 0));
    const RankedEntry second =
        highest.endStamp > 0 ? eightHourEntry(eight, values, largestWindow(eight, values, highest.endStamp))
                             : RankedEntry{};
    state.stats.fiveHighest[1].entry[i][1] = highest;
    state.stats.fiveHighest[1].entry[i][2] = second;
  }
}

void markColumnMaxima(RunState& state, int table, int columns) {
  if (state.receptorCount < 1) return;
  const FiveHighestTable& t = state.stats.fiveHighest[table];
  for (int column = 1; column <= columns && column <= 2; ++column) {
    // Receptor 1 leads until a strictly larger value turns up, so the lowest receptor number is
    // marked on ties, even when the whole column is zero.
    int best = 1;
    double bestValue = t.entry[1][column].value;  // compared widened to double
    for (int r = 2; r <= state.receptorCount; ++r) {
      if (static_cast<double>(t.entry[r][column].value) > bestValue) {
        bestValue = t.entry[r][column].value;
        best = r;
      }
    }
    state.stats.columnMark[best][column] = '*';
  }
}

void clearColumnMarks(RunState& state) {
  for (auto& marks : state.stats.columnMark) marks.fill(' ');
}
