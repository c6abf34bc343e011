/*
 * Writes the part of the report that shows the ranked averages: a banner with notes, then two
 * tables chosen by pollutant. The rows come from state.stats.fiveHighest, which has to be ranked
 * beforehand. The tables hand on state.report.linesOnPage, so each begins where the one before
 * ended. They also share one set of column marks, cleared and set again for each table before its
 * rows are printed.
 */
#include "report/output_section.h"

#include "core/messages.h"
#include "core/run_state.h"
#include "format/layout_writer.h"
#include "report/page_header.h"
#include "stats/averaging_period_codes.h"
#include "stats/rankings.h"

// Stamps count hours from 1, 24 to a day. Taking 1 off before dividing keeps hour 24 in its own
// day: stamp 48 gives 47 / 24 + 1 = day 2 and 47 % 24 + 1 = hour 24, while stamp 49 gives day 3,
// hour 1.
StampDayHour dayAndHourOf(int stamp) {
  // Division truncates toward zero and the remainder keeps the dividend's
  // sign, so an empty entry (stamp 0) reads day 1, hour 0.
  return {(stamp - 1) / 24 + 1, (stamp - 1) % 24 + 1};
}

namespace {

char markOf(const RunState& state, int receptor, int column) {
  return state.stats.columnMark[receptor][column] == '*' ? '*' : ' ';
}

void writeBannerAndNotes(RunState& state) {
  OutputFile& out = state.files.report;
  writeLayout(out, "(/,7X,'==============',/,7X,'Output Section',/,7X,'==============',/)");
  writeLayout(out,
              "(7X,'NOTES PERTAINING TO THE REPORT',/,/,9X,'1.  THE HIGHEST AVERAGE IN EACH OF THE FIRST TWO "
              "COLUMNS OF ','EACH TABLE BELOW ARE SUFFIXED BY AN ASTERISK (*).',/,9X,'    FOR PM OUTPUT, THERE IS "
              "ONLY ONE COLUMN AND ASTERISK ','FOR THE ANNUAL AVERAGE/PERIOD OF CONCERN TABLE.',/)");
  writeLayout(out,
              "(9X,'2.  THE NUMBERS IN PARENTHESES ARE THE JULIAN DAY AND',' ENDING HOUR FOR THE PRECEDING "
              "AVERAGE.',/)");
  writeLayout(out,
              "(9X,'3.  THE NUMBER OF CALM HOURS USED IN PRODUCING EACH',' AVERAGE ARE PREFIXED BY A ','C.',/)");
}

// ---- CO 8-hour running non-overlapping averages ----

void writeEightHourHeading(RunState& state) {
  OutputFile& out = state.files.report;
  writeLayout(out,
              "(/,9X,'MAXIMUM 8-HOUR RUNNING NONOVERLAPPING AVERAGE ','CONCENTRATIONS',/,9X,'  IN PARTS PER "
              "MILLION (PPM),',/,13X,A9,' AMBIENT BACKGROUND CONCENTRATIONS.',/)",
              {state.backgroundWord});
  writeLayout(out,
              "(11X,'                       Highest             Second highest',/,11X,' Receptor               "
              "Ending                  Ending',/,11X,'  Number        Conc    Day Hr  Calm    Conc    Day Hr  "
              "Calm',/)");
}

void writeEightHourRow(RunState& state, int r) {
  // The two chosen windows are entries 1 and 2 of table 1, each with its own calm hours.
  LayoutValues values = {r};
  // Each window adds five values in the order the layout reads them, so a row holds 1 + 2 * 5 =
  // 11.
  for (int k = 1; k <= 2; ++k) {
    const RankedEntry& e = state.stats.fiveHighest[1].entry[r][k];
    const StampDayHour when = dayAndHourOf(e.endStamp);
    values.insert(values.end(), {e.value, markOf(state, r, k), when.day, when.hour, e.calmHours});
  }
  writeLayout(state.files.report, "(13X,I4,5X,2(2X,F7.2,A1,2X,'(',I3,',',I2,')',1X,'C',I2))", values);
}

void writeEightHourTable(RunState& state) {
  int& lines = state.report.linesOnPage;
  // The heading takes nine lines, its blank ones included.
  lines += 9;
  writeEightHourHeading(state);
  clearColumnMarks(state);
  markColumnMaxima(state, 1, 2);
  for (int r = 1; r <= state.receptorCount; ++r) {
    ++lines;
    writeEightHourRow(state, r);
    if (lines > 55) {
      writeShortPageHeader(state);
      lines = 6;
      if (r < state.receptorCount) {
        lines = 14;
        writeEightHourHeading(state);
      }
    }
  }
  clearColumnMarks(state);
}

// ---- Five-highest tables (1-hour and 24-hour) and the run-period table ----

void writeTableHeading(RunState& state, AveragingPeriod period) {
  OutputFile& out = state.files.report;
  if (period == AveragingPeriod::OneHour) {
    writeLayout(out, "(/,9X,'FIVE HIGHEST',I3,'-HOUR END-TO-END AVERAGE CONCEN','TRATIONS IN PARTS PER MILLION')",
                {1});
  } else if (period == AveragingPeriod::TwentyFourHour) {
    writeLayout(out, "(/,9X,'FIVE HIGHEST',I3,'-HOUR END-TO-END AVERAGE CONCEN','TRATIONS IN MICROGRAMS/M**3')",
                {24});
  } else {
    // Both end days count: days 10 to 12 give 12 - 10 + 1 = 3. From 365 days on the title says
    // annual and prints no number.
    const int days = state.endJulian - state.startJulian + 1;
    if (days < 365)
      writeLayout(out, "(/,9X,'THE HIGHEST ',I3,' - DAY AVERAGE CONCENTRATIONS',/,9X,'        IN MICROGRAMS/M**3 ')",
                  {days});
    else
      writeLayout(out, "(/,9X,'THE HIGHEST ANNUAL AVERAGE CONCENTRATIONS',/,9X,'        IN MICROGRAMS/M**3 ')");
  }
  writeLayout(out, "(9X,A9,' AMBIENT BACKGROUND CONCENTRATIONS.',/)", {state.backgroundWord});
  if (period == AveragingPeriod::RunPeriod)
    writeLayout(out, "(11X,'Receptor      Maximum  Ending',/,11X,' Number         Conc   Day Hr  Calm')");
  else
    writeLayout(out,
                "(22X,' Highest',9X,'Second Highest',7X,'Third Highest',6X,'Fourth Highest',7X,'Fifth Highest',/,"
                "11X,'Rcptr ',5('       Ending',7X),/,11X,' No.  ',5(' Conc  Day Hr  Calm '),/)");
}

void writeTableRow(RunState& state, AveragingPeriod period, int r) {
  // Slot 2 holds the 1-hour entries in a CO run and the run-period entries in a PM run, so the
  // period passed has to fit the run's pollutant.
  const auto& entries = state.stats.fiveHighest[sumSlot(period)].entry[r];
  LayoutValues values = {r};
  const bool runPeriod = period == AveragingPeriod::RunPeriod;
  const int shown = runPeriod ? 1 : 5;
  for (int k = 1; k <= shown; ++k) {
    const StampDayHour when = dayAndHourOf(entries[k].endStamp);
    values.emplace_back(entries[k].value);
    // The five-column layout has a mark field in its first two groups only. A mark added for a
    // later column would push every value after it into the wrong field. Such a row holds 1 + 2 *
    // 5 + 3 * 4 = 23 values.
    if (k <= 2) values.emplace_back(markOf(state, r, k));  // only the first two columns carry marks
    values.insert(values.end(), {when.day, when.hour, entries[k].calmHours});
  }
  // The calm hours of a whole run can pass 99, so they get four digits here; those of a 1-hour or
  // 24-hour average fit in two.
  if (runPeriod)
    writeLayout(state.files.report, "(11X,I5,8X,F7.2,A1,1X,'(',I3,',',I2,')',1X,'C',I4,:)", values);
  else
    writeLayout(state.files.report,
                "(11X,I4,2(F7.2,A1,'(',I3,',',I2,')',1X,'C',I2),3(F7.2,1X,'(',I3,',',I2,')',1X,'C',I2,:))",
                values);
}

}  // namespace

void writeHighestTable(RunState& state, AveragingPeriod period) {
  int& lines = state.report.linesOnPage;
  if (lines > 55) {
    writePageHeader(state);
    lines = 6;
  }
  lines += 7;
  writeTableHeading(state, period);
  clearColumnMarks(state);
  // The marks have to be set before the first row, because writeTableRow only reads them.
  markColumnMaxima(state, sumSlot(period), 2);
  for (int r = 1; r <= state.receptorCount; ++r) {
    ++lines;
    writeTableRow(state, period, r);
    if (lines > 55) {
      writePageHeader(state);
      lines = 7;
      if (r < state.receptorCount) {
        lines = 15;
        writeTableHeading(state, period);
      }
    }
  }
  clearColumnMarks(state);
}

void writeOutputSection(RunState& state) {
  writeProgressPair(state.files, "Preparing output tables and storing them to file.");
  // The reading is taken before the page header that prints it; the other way round, this
  // section's first page would still carry the start-up time.
  startOutputSectionClock(state);
  writePageHeader(state);
  // This count stands for the banner and notes as well, since writeBannerAndNotes does not count
  // its own lines. If the notes grow or shrink, this number has to follow, or the first table
  // breaks at the wrong row.
  state.report.linesOnPage = 23;
  writeBannerAndNotes(state);
  if (state.pollutant == Pollutant::CO) {
    writeLayout(state.files.report, "(/,7X,'PRIMARY AVERAGES.')");
    writeEightHourTable(state);
    writeHighestTable(state, AveragingPeriod::OneHour);
  } else {
    writeLayout(state.files.report, "(/,7X,'PRIMARY AND SECONDARY AVERAGES.')");
    writeHighestTable(state, AveragingPeriod::TwentyFourHour);
    writeHighestTable(state, AveragingPeriod::RunPeriod);
  }
}
