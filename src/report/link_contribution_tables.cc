/*
 * Prints tables that split a receptor's averaged concentration into background and the share of
 * each link, one table for each period and rank. A Target names the period, its result slot and
 * the rank, and is handed down through the writers. Totals come from stats.fiveHighest and shares
 * from stats.contributions, read with the same receptor, slot and rank so that they belong
 * together. The writers advance linesOnPage as they print, and writeTable breaks pages by it.
 */
#include "report/link_contribution_tables.h"

#include <algorithm>
#include <string>

#include "core/messages.h"
#include "core/run_state.h"
#include "format/layout_writer.h"
#include "report/page_header.h"
#include "stats/averaging_period_codes.h"
#include "stats/link_contributions.h"

namespace {

constexpr char kLinkLabels[] = "Link +1  +2  +3  +4  +5  +6  +7  +8  +9 +10 ";

// k is the rank, 1 for the highest and 2 for the second highest; table is the slot that sumSlot
// gives for the period.
struct Target {
  AveragingPeriod period = AveragingPeriod::EightHour;
  int table = 0;
  int k = 0;
};

// Both ends count: days 1 to 365 give 365, which writeTitle already calls annual.
int runDays(const RunState& state) { return state.endJulian - state.startJulian + 1; }

void writeTitle(RunState& state, const Target& target) {
  OutputFile& report = state.files.report;
  // The annual case has to stand before the plain run-period case, which would otherwise take it
  // too.
  if (target.period == AveragingPeriod::RunPeriod && runDays(state) >= 365)
    writeLayout(report, "(/,9X,'MAXIMUM ANNUAL AVERAGED LINK CONTRIBUTIONS')");
  else if (target.period == AveragingPeriod::RunPeriod)
    writeLayout(report, "(/,9X,'MAXIMUM',I4,' - DAY AVERAGED LINK CONTRIBUTIONS')", {runDays(state)});
  else if (target.k == 1)
    writeLayout(report, "(/,9X,'MAXIMUM',I3,'-HOUR AVERAGED LINK CONTRIBUTIONS')", {periodHours(state, target.period)});
  else
    writeLayout(report, "(/,9X,'SECOND HIGHEST',I3,'-HOUR AVERAGED LINK ','CONTRIBUTIONS')",
                {periodHours(state, target.period)});
}

// Title, unit, background line and the two column headings (8 lines).
void writeTableHeading(RunState& state, const Target& target) {
  OutputFile& report = state.files.report;
  writeTitle(state, target);
  if (state.pollutant == Pollutant::CO)
    writeLayout(report, "(9X,'     IN PARTS PER MILLION (PPM)')");
  else
    writeLayout(report, "(9X,'        IN MICROGRAMS/M**3 ')");
  // backgroundWord is set by writeInputEcho, which therefore has to run first.
  writeLayout(report, "(9X,A9,' AMBIENT BACKGROUND CONCENTRATIONS.',/)", {state.backgroundWord});
  const int columns = std::min(state.linkCount, 10);
  const std::string labels = kLinkLabels;
  LayoutValues first, second;
  for (int i = 1; i <= columns; ++i) {
    first.emplace_back(labels.substr(0, 4));
    // Label i starts at position 4 * i: " +1" at 4, "+10" at 40.
    second.emplace_back(labels.substr(4 * i, 3));
  }
  writeLayout(report, "(11X,'Rcptr Total  Ending  Ambient  Total ',10(2X,A4,:))", first);
  writeLayout(report, "(11X,' No.   Conc  Day Hr  Backgnd   Link',10(3X,A3,:))", second);
  writeBlankLine(report);
  state.report.linesOnPage += 8;
}

void startTablePage(RunState& state) {
  writePageHeader(state);
  state.report.linesOnPage = 9;
  writeLayout(state.files.report, "(/,7X,'LINK CONTRIBUTION TABLES',/)");
}

float contributionOf(const RunState& state, const Target& target, int r, int l) {
  return state.stats.contributions.linkContribution[LinkContributions::index(target.k, r, target.table, l)];
}

// The receptor's row and its continuation lines of ten links each.
void writeReceptor(RunState& state, const Target& target, int r) {
  OutputFile& report = state.files.report;
  const LinkContributions& c = state.stats.contributions;
  const RankedEntry& entry = state.stats.fiveHighest[target.table].entry[r][target.k];
  // The window's ending hour, counted from 1: 48 gives day 2 hour 24, and 49 gives day 3 hour 1.
  const int stamp = c.windowEnd[target.k][r][target.table];
  // Stamp 0 (an empty entry) gives day 1, hour 0.
  LayoutValues row{r, entry.value, (stamp - 1) / 24 + 1, (stamp - 1) % 24 + 1, entry.backgroundAverage,
                   c.linkTotal[target.k][r][target.table]};
  const int L = state.linkCount;
  for (int l = 1; l <= std::min(L, 10); ++l) row.emplace_back(contributionOf(state, target, r, l));
  writeLayout(report, "(11X,I3,F8.2,1X,'(',I3,',',I2,')',F7.2,F8.2,1X,10(F6.2,:))", row);
  state.report.linesOnPage += 1;
  // 10 links give 0, 11 give 1 and 25 give 2.
  const int g = (L - 1) / 10;  // continuation lines
  for (int w = 1; w <= g; ++w) {
    // The number printed plus the column's offset is the link: under +3 in the line "20+" stands
    // link 23.
    LayoutValues line{10 * w};
    for (int l = 10 * w + 1; l <= std::min(10 * w + 10, L); ++l) line.emplace_back(contributionOf(state, target, r, l));
    writeLayout(report, "(37X,'Links',I4,'+',10(F6.2,:))", line);
    state.report.linesOnPage += 1;
  }
}

void writeTable(RunState& state, const Target& target) {
  const int g = (state.linkCount - 1) / 10;  // continuation lines per receptor
  const int beforeTable = 47 - g;
  const int afterReceptor = 55 - g;
  bool headed = true;
  if (state.report.linesOnPage >= beforeTable) {
    startTablePage(state);
    // With so many links that the heading cannot fit, the rows follow at once.
    headed = beforeTable > 9;
  }
  // The heading can be left out only from 381 links on, where g reaches 38 and beforeTable falls
  // to 9.
  if (headed) writeTableHeading(state, target);
  for (int r = 1; r <= state.receptorCount; ++r) {
    writeReceptor(state, target, r);
    // Tested after the whole receptor, so its continuation lines stay on the same page as its row.
    if (state.report.linesOnPage <= afterReceptor) continue;
    writePageHeader(state);
    state.report.linesOnPage = 9;
    // The page is turned even after the last receptor; the count of 9 then lets a following table
    // begin on it.
    if (r == state.receptorCount) continue;
    writeLayout(state.files.report, "(/,7X,'LINK CONTRIBUTION TABLES',/)");
    writeTableHeading(state, target);
  }
}

}  // namespace

void writeLinkContributionTables(RunState& state) {
  writeProgressPair(state.files, "Preparing link contribution tables.");
  // Rank 1 comes first, and targetCount says how many ranks the period has.
  for (AveragingPeriod period : runPeriods(state))
    for (int k = 1; k <= targetCount(state, period); ++k) writeTable(state, Target{period, sumSlot(period), k});
}
