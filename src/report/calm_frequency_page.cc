/*
 * Prints the calm-run page. writeCalmFrequencyPage walks the frequency table by run length and
 * hands each length that occurred to writeLength, which spreads its day and hour pairs over lines
 * of ten.
 */
#include "report/calm_frequency_page.h"

#include <algorithm>
#include <vector>

#include "core/run_state.h"
#include "format/layout_writer.h"
#include "report/page_header.h"

namespace {

// One length: its count and the pairs held, ten to a line.
void writeLength(OutputFile& report, int length, int count, const std::vector<CalmOccurrence>& list) {
  const size_t held = list.size();
  // With no pairs held the loop does not run, so the length and its count are not printed either.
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
    // Later lines put blanks (2X and 3X) where the first has length and count, which keeps the
    // pairs aligned; 23 pairs take three lines.
    if (first == 0)
      writeLayout(report, "(13X,I2,11X,I3,8X,10('(',I3,',',I2,')',:))", values);
    else
      writeLayout(report, "(13X,2X,11X,3X,8X,10('(',I3,',',I2,')',:))", values);
  }
}

}  // namespace

void writeCalmFrequencyPage(RunState& state) {
  OutputFile& report = state.files.report;
  writePageHeader(state);
  writeLayout(report,
              "(/,/,59X,'CALM DURATION FREQUENCY',/,/,9X,'  Hours of    Frequency',/,9X,'Consecutive       of    ',/,"
              "9X,'Calm Winds    Occurrence    (Julian day/hour ending',') of Significant Occurrences',/)");
  const CalmRuns& runs = state.stats.calm;
  bool any = false;
  // The index is the run length in hours, so slot 0 is passed over.
  for (size_t n = 1; n < runs.calmFrequency.size(); ++n) {
    if (runs.calmFrequency[n] == 0) continue;
    any = true;
    writeLength(report, static_cast<int>(n), runs.calmFrequency[n], runs.occurrences[n]);
  }
  if (any) return;
  writeBlankLine(report);
  writeFreeLine(report, {"          No calm wind hours were ", "encountered during this processing period."});
}
