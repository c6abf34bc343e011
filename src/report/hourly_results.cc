/*
 * Prints the results section: titles, blocks of up to ten receptors with their highest hour, and a
 * closing line for the highest of the run. The figures are read from state.stats.averaging and not
 * changed. state.report.linesOnPage brings in the line count of the page already begun, and
 * writeHourlyResults decides from it when to start a new one.
 */
#include "report/hourly_results.h"

#include <algorithm>

#include "core/run_state.h"
#include "format/layout_writer.h"
#include "report/page_header.h"

std::string receptorLabel(int receptor) {
  std::string label = "REC" + std::to_string(receptor);
  // Pads short labels and would cut longer ones, so the number must stay below 100: 7 gives "REC7
  // ", 60 gives "REC60".
  label.resize(5, ' ');
  return label;
}

namespace {

bool isCO(const RunState& state) { return state.pollutant == Pollutant::CO; }

void writeColumnTitle(RunState& state) {
  OutputFile& out = state.files.report;
  writeLayout(out,
              "(/,9X,'        ','*',1X,'MAXIMUM HOURLY CONCENTRATIONS',' WITH ANY AMBIENT BACKGROUND "
              "CONCENTRATIONS (BKG) ADDED')");
  if (isCO(state))
    writeLayout(out, "(9X,'        ','*',1X,'        (PPM)')");
  else
    writeLayout(out, "(9X,'        ','*',1X,'  (MICROGRAMS/M**3)')");
}

void writeSectionTitle(RunState& state) {
  OutputFile& out = state.files.report;
  writeLayout(out, "(/,7X,'Model Results',/,7X,'-------------',/)");
  writeLayout(out,
              "(9X,'Remarks : In search of the wind direction corresp','onding',/,19X,'to the maximum "
              "concentration, only the first',/,19X,'direction, of the directions with the same maximum',/,19X,"
              "'concentrations, is indicated as the maximum.')");
  writeColumnTitle(state);
}

// One row of a block: the same field of every receptor from first to last.
template <typename Field>
LayoutValues row(const RunState& state, int first, int last, Field field) {
  LayoutValues values;
  // Receptor numbers start at 1 and index hourlyMaximum directly, with both ends included.
  for (int r = first; r <= last; ++r) values.emplace_back(field(state.stats.averaging.hourlyMaximum[r]));
  return values;
}

void writeBlock(RunState& state, int first, int last) {
  OutputFile& out = state.files.report;
  LayoutValues labels, dashes;
  for (int r = first; r <= last; ++r) {
    labels.emplace_back(receptorLabel(r));
    dashes.emplace_back("--------");
  }
  // A receptor takes 8 characters in every row, be it 3X,A5, A8, 1X,F7.1 or 2X,I4,2X. A width
  // changed in one layout has to change in the others, or the columns drift apart.
  writeLayout(out, "(9X,'        ','*',1X,20(3X,A5))", labels);
  writeLayout(out, "(9X,'--------','*',20A8)", dashes);
  writeLayout(out, "(9X,'MAX+BKG ','*',20(1X,F7.1))", row(state, first, last, [](auto& m) { return m.total; }));
  writeLayout(out, "(9X,'- BKG   ','*',20(1X,F7.1))", row(state, first, last, [](auto& m) { return m.background; }));
  writeLayout(out, "(9X,'--------','*',20A8)", dashes);
  writeLayout(out, "(9X,'  MAX   ','*',20(1X,F7.1))", row(state, first, last, [](auto& m) { return m.linkSum; }));
  writeLayout(out, "(9X,'WIND DIR','*',1X,20(2X,I4,2X))",
              row(state, first, last, [](auto& m) { return m.windDirection; }));
  writeLayout(out, "(9X,'JULIAN  ','*',1X,20(2X,I4,2X))",
              row(state, first, last, [](auto& m) { return m.julianDay; }));
  writeLayout(out, "(9X,'HOUR    ','*',1X,20(2X,I4,2X))", row(state, first, last, [](auto& m) { return m.hour; }));
  writeLayout(out, "(1X)");
}

void writeOverallMaximum(RunState& state) {
  const auto& avg = state.stats.averaging;
  const std::string label = receptorLabel(avg.overallMaximumReceptor);
  // The layouts differ in unit and width: F6.2 holds up to 999.99 ppm, F8.2 up to 99999.99
  // micrograms.
  if (isCO(state))
    writeLayout(state.files.report,
                "(/,9X,'THE HIGHEST CONCENTRATION OF',F6.2,' PPM',' OCCURRED AT RECEPTOR ',A5,'.',/)",
                {avg.overallMaximum, label});
  else
    writeLayout(state.files.report,
                "(/,9X,'THE HIGHEST CONCENTRATION OF',F8.2,' UG/M**3',' OCCURRED AT RECEPTOR ',A5,'.',/)",
                {avg.overallMaximum, label});
}

}  // namespace

void writeHourlyResults(RunState& state) {
  int& lines = state.report.linesOnPage;
  // At 37 the title and the first block still bring the count only to 37 + 9 + 10 = 56; any later
  // start moves to a new page.
  if (lines > 37) {
    writePageHeader(state);
    lines = 6;
  }
  lines += 9;
  writeSectionTitle(state);
  // 25 receptors give the blocks 1-10, 11-20 and 21-25.
  for (int first = 1; first <= state.receptorCount; first += 10) {
    writeBlock(state, first, std::min(first + 9, state.receptorCount));
    // Nine rows and the blank line of writeBlock; a row added there has to be added here.
    lines += 10;
    // Also after the last block, so the closing line may stand on a new page.
    if (lines > 45) {
      writePageHeader(state);
      lines = 8;
      // Repeated so that the unit stands above the blocks of the new page as well.
      writeColumnTitle(state);
    }
  }
  writeOverallMaximum(state);
}
