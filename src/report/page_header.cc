#include "report/page_header.h"

#include <string>

#include "core/limits.h"
#include "core/run_state.h"
#include "format/layout_writer.h"

namespace {

constexpr char kFormFeed = '\f';

// The reading that belongs to the section being written: the start-up
// reading until the output section starts, the output-section reading after.
const ClockReading& currentReading(const ReportClock& clock) {
  return clock.outputSectionStarted ? clock.outputSection : clock.startup;
}

// A title as its 60-character field holds it: padded with blanks on the
// right, or cut.
std::string titleField(const std::string& title) { return fitted(title, kTitleLength); }

// Carriage control: a blank on the report's very first header, a form feed
// on every later one.
char nextControlCharacter(ReportState& report) {
  char control = report.firstHeaderWritten ? kFormFeed : ' ';
  report.firstHeaderWritten = true;
  return control;
}

}  // namespace

void rereadStartupTime(RunState& state) {
  ClockReading now = state.readClock();
  ClockReading& startup = state.report.clock.startup;
  startup.hour = now.hour;
  startup.minute = now.minute;
  startup.second = now.second;
}

void startOutputSectionClock(RunState& state) {
  state.report.clock.outputSection = state.readClock();
  state.report.clock.outputSectionStarted = true;
}

void writePageHeader(RunState& state, HeaderVariant variant) {
  ReportState& report = state.report;
  const bool linkData = variant == HeaderVariant::LinkData;
  OutputFile& out = linkData ? state.files.linkFile : state.files.report;
  const ClockReading& clock = linkData ? report.clock.startup : currentReading(report.clock);
  int page = linkData ? ++report.linkPageNumber : ++report.pageNumber;
  char control = linkData ? kFormFeed : nextControlCharacter(report);

  writeLayout(out, "(A1,58X,'TARNWICK (Dated: 04244)')", {control});
  writeLayout(out, "(/,5X,'DATE : ',I2,'/',I2,'/',I2,97X,'PAGE:',I3)", {clock.month, clock.day, clock.year, page});
  if (linkData)
    writeLayout(out, "(5X,'TIME : ',I2,':',I2,':',I2,40X,'LINK DATA VARIABLES')",
                {clock.hour, clock.minute, clock.second});
  else
    writeLayout(out, "(5X,'TIME : ',I2,':',I2,':',I2)", {clock.hour, clock.minute, clock.second});
  writeLayout(out, "(/,5X,'JOB: ',A60,10X,'RUN: ',A60)", {titleField(state.jobTitle), titleField(state.runTitle)});
}

void writeShortPageHeader(RunState& state) {
  ReportState& report = state.report;
  OutputFile& out = state.files.report;
  const ClockReading& clock = currentReading(report.clock);
  int page = ++report.pageNumber;
  report.firstHeaderWritten = true;

  writeLayout(out, "(A1,46X,'TARNWICK (Dated: 04244)')", {kFormFeed});
  writeLayout(out, "(/,7X,'DATE : ',I2,'/',I2,'/',I2,100X,'PAGE:',I2)", {clock.month, clock.day, clock.year, page});
  writeLayout(out, "(7X,'TIME : ',I2,':',I2,':',I2)", {clock.hour, clock.minute, clock.second});
  writeLayout(out, "(/,7X,'JOB: ',A40,13X,'RUN: ',A40)", {titleField(state.jobTitle), titleField(state.runTitle)});
}
