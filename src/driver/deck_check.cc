/*
 * Checks a deck by reading the run period's hourly inputs without computing concentrations, then
 * prints what was found. scanHourlyInputs drives the link and met readers through the shared
 * RunState and returns its counts, which writeCheckSummary sets beside the links, receptors and
 * period held in that state. The scan moves the met file forward and has to come before the
 * summary, whose met tables and counts describe the hours read.
 */
#include "driver/deck_check.h"

#include <string>

#include "core/run_state.h"
#include "dispersion/line_source.h"
#include "format/layout_writer.h"
#include "input/met_reader.h"
#include "links/hourly_link_reader.h"
#include "tables/met_tallies.h"

namespace {

// Only a count of exactly 1 takes the singular, so 0 gives "0 hours".
std::string counted(int count, const std::string& one, const std::string& many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Labels are padded to 13 characters so that the texts line up; a longer item would be cut short
// by the resize.
void writeSummaryLine(OutputFile& console, const std::string& item, const std::string& text) {
  std::string label = item + ":";
  label.resize(13, ' ');
  writeFreeLine(console, {"  ", label, text});
}

// The run period's hours by stability class and its wind table, for the
// person checking the deck: on standard error, so the check's summary on
// standard output stays as it was.
void writeMetTables(RunState& state) {
  const MetTallies& hours = state.metState.runHours;
  if (hours.hours == 0) return;
  Voice& voice = state.files.voice;
  for (const std::string& line : stabilityClassLines(hours)) voice.note(line);
  for (const std::string& line : windTableLines(hours)) voice.note(line);
}

}  // namespace

HourlyInputScan scanHourlyInputs(RunState& state) {
  HourlyInputScan scan;
  LoopState& loop = state.loop;
  // The readers are called in the hour loop's order: pass, day, then link data before met data for
  // each hour.
  loop.passNumber = 1;
  beginLinkPass(state);
  for (int day = state.startJulian; day <= state.endJulian; ++day) {
    loop.currentDay = day;
    beginLinkDay(state);
    for (int hour = 1; hour <= 24; ++hour) {
      loop.currentHour = hour;
      readLinkHour(state, day, hour);
      const int lineBefore = state.files.metData.lineNumber();
      readMetHour(state, day, hour);
      // The first hour's search passes over the records before the run period.
      if (scan.hours == 0) scan.recordsBefore = state.files.metData.lineNumber() - lineBefore - 1;
      scan.hours += 1;
      if (state.met.calm) scan.calmHours += 1;
      else checkStabilityClass(state);
    }
  }
  warnOfMetUnits(state);
  return scan;
}

void writeCheckSummary(RunState& state, bool inputRead, const HourlyInputScan& scan) {
  OutputFile& console = state.files.console;
  writeBlankLine(console);
  // Without input there are no counts or period to show, so scan is left unread.
  if (!inputRead) {
    writeFreeLine(console, {"Check: no error found."});
    writeFreeLine(console, {"  The main input file ends before its first record: a run writes only the"});
    writeFreeLine(console, {"  closing lines."});
    return;
  }
  writeFreeLine(console, {"Check: no error found."});
  int freeFlow = 0, queue = 0;
  // Links are numbered from 1, so linkCount itself is included.
  for (int l = 1; l <= state.linkCount; ++l) {
    if (isQueue(state.links[l]))
      queue += 1;
    else
      freeFlow += 1;
  }
  writeSummaryLine(console, "Links", std::to_string(state.linkCount) + " (" + std::to_string(freeFlow) +
                                         " free-flow, " + std::to_string(queue) + " queue)");
  writeSummaryLine(console, "Receptors", std::to_string(state.receptorCount));
  const int days = state.endJulian - state.startJulian + 1;
  std::string period = "Julian days " + std::to_string(state.startJulian) + " to " +
                       std::to_string(state.endJulian) + " of " + std::to_string(state.startYear4) + ", ";
  // Both end days count: days 1 to 2 give 48 hours. An end before the start gives "no hours", and
  // the scan's loop then reads none.
  period += days > 0 ? counted(24 * days, "hour", "hours") : "no hours";
  writeSummaryLine(console, "Run period", period);
  std::string met = counted(scan.hours, "hour", "hours") + " found, " + counted(scan.calmHours, "calm", "calm") +
                    " (wind speed below 1 m/s)";
  if (scan.recordsBefore > 0)
    met += "; " + counted(scan.recordsBefore, "record", "records") + " before the run period passed over";
  writeSummaryLine(console, "Met data", met);
  writeMetTables(state);
}
