/*
 * Steps the run through a work file holding one week of hourly link data, reused week after week.
 * beginLinkPass moves to the start weekday, beginLinkDay goes back to the first hour after day
 * seven, and readLinkHour takes one header and then a record per link. They share state.linkWeek
 * and the weekday counter, so the order must be pass, day, then that day's hours.
 */
#include "links/hourly_link_reader.h"

#include "core/calendar.h"
#include "core/messages.h"
#include "core/run_state.h"
#include "core/run_stop.h"
#include "format/layout_writer.h"
#include "links/link_week_cache.h"

namespace {

// Hours of the second intermediate file are read through the week cache:
// each is parsed once and replayed from memory afterwards.
void readHeader(RunState& state) {
  startWeekHour(state.linkWeek, state.files.intermediate2);
  takeWeekRecord(state.linkWeek, state.files.intermediate2, 0);
}

// Must follow readHeader: record 0 is the header, links are records 1 to linkCount, and the hour
// is closed here.
void readLinkRecords(RunState& state) {
  for (int l = 1; l <= state.linkCount; ++l) takeWeekRecord(state.linkWeek, state.files.intermediate2, l);
  finishWeekHour(state.linkWeek, state.files.intermediate2);
}

[[noreturn]] void stopDateSequence(RunState& state, int expectedWeekday, int hour) {
  writeMessageBlock(state.files, [&](OutputFile& out) {
    writeFreeLine(out, {"Error in Emissions file data date sequence"});
    writeLayout(out, "(1X,'Expected date (YY/JJJ/IH):',I2,'/',I3,'/',I2)", {state.startYear, expectedWeekday, hour});
    writeLayout(out, "(1X,'Read     date (YY/JJJ/HR):',I2,'/',I3,'/',I2)",
                {state.linkHeaderYear, state.linkHeaderWeekday, state.linkHeaderHour});
  });
  stopRun("Error in Emissions file data date sequence", state.files.mainInput.fileName(),
          "the hours of the link data are out of sequence: weekday " + std::to_string(expectedWeekday) + ", hour " +
              std::to_string(hour) + " was expected, but weekday " + std::to_string(state.linkHeaderWeekday) +
              ", hour " + std::to_string(state.linkHeaderHour) + " was read");
}

bool takesPart(const Link& link, const LinkHour& hour) {
  if (isQueue(link)) return hour.approachVol > 0;
  return hour.VPH > 0;
}

}  // namespace

void beginLinkPass(RunState& state) {
  startLinkWeek(state);
  const int startWeekday = weekdayOf(state.weekdayOfDayOne, state.startJulian);
  // Start weekday 3 passes over 2 * 24 = 48 hours, each read in full to keep the position right.
  for (int skipped = 0; skipped < (startWeekday - 1) * 24; ++skipped) {
    readHeader(state);
    readLinkRecords(state);
  }
  // One short on purpose, as beginLinkDay adds 1 before the first day too: 2 becomes 3.
  state.loop.weekdayCounter = startWeekday - 1;
  state.linkDateChecked = false;
}

void beginLinkDay(RunState& state) {
  state.loop.weekdayCounter += 1;
  if (state.loop.weekdayCounter == 8) {
    // File and cache position go back together; moving only one would pair hours with the wrong
    // records.
    rewindIntermediate(state.files.intermediate2Out, state.files.intermediate2);
    state.linkWeek.position = 0;
    state.loop.weekdayCounter = 1;
  }
}

void readLinkHour(RunState& state, int julianDay, int hour) {
  readHeader(state);
  if (!state.linkDateChecked) {
    // Only the first hour of a pass is checked against the calendar.
    const int expectedWeekday = weekdayOf(state.weekdayOfDayOne, julianDay);
    // Needs the header just read, and stops before the hour's link records are taken.
    if (expectedWeekday != state.linkHeaderWeekday || hour != state.linkHeaderHour)
      stopDateSequence(state, expectedWeekday, hour);
    state.linkDateChecked = true;
  }
  readLinkRecords(state);
  for (int l = 1; l <= state.linkCount; ++l) {
    const int active = takesPart(state.links[l], state.linkHours[l]) ? 1 : 0;
    if (state.linkHours[l].linkActive != active) state.linkHours[l].linkActive = active;
  }
}
