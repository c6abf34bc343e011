/*
 * Writes the detailed link file hour by hour: a table of link variables, followed for CO by a
 * table of signal parameters for the queue links. prepareLinkPages has to run before the first
 * writeLinkPages, since it sets the wanted flag, the hour count and the line count kept in
 * state.report. Both tables advance the same linkLinesOnPage, so the second begins where the first
 * ended, and a later hour can share a page with the one before.
 */
#include "report/link_pages.h"

#include <string>

#include "core/calendar.h"
#include "core/run_state.h"
#include "format/layout_writer.h"
#include "report/input_echo.h"
#include "report/page_header.h"

void prepareLinkPages(RunState& state) {
  state.report.linkPagesWanted = true;
  state.report.linkHoursWritten = 0;
  // Sixty is above the limit of 55 tested in writeLinkPages, so the first table gets its page
  // header without a case of its own.
  state.report.linkLinesOnPage = 60;
}

namespace {

// Counts the hour and decides whether later hours are still wanted.
void countHour(RunState& state) {
  ReportState& rep = state.report;
  ++rep.linkHoursWritten;
  // Clearing the flag does not hold back the current hour: writeLinkPages has already tested it,
  // so this hour is still written and the next call returns at once.
  if (state.tier == 1) {
    rep.linkPagesWanted = false;
  } else if (state.tier == 2) {
    const bool lastHourOfRun = state.loop.currentHour == 24 && state.loop.currentDay == state.endJulian;
    if (rep.linkHoursWritten >= 168 || lastHourOfRun) rep.linkPagesWanted = false;
  }
}

void newLinkPage(RunState& state) { writePageHeader(state, HeaderVariant::LinkData); }

void writeHourLine(RunState& state) {
  // Tier 1 stops after one hour, so its table carries no hour line.
  if (state.tier != 2) return;
  writeLayout(state.files.linkFile, "(/,7X,A10,5X,'Hour ending:',I3,'    Year:',I5,/)",
              {weekdayName(state.loop.weekdayCounter), state.loop.currentHour, state.startYear4});
}

void writeLinkHeadings(RunState& state) {
  OutputFile& out = state.files.linkFile;
  writeLayout(out, "(/,5X,'LINK VARIABLES',/,5X,'--------------')");
  if (state.feetFlag == 1) {
    writeLayout(out,
                "(20X,'LINK DESCRIPTION',14X,'*              LINK COORDINATES (FT)               *',2X,'LENGTH',2X,"
                "'BRG',1X,'TYPE',2X,'VPH',5X,'EF',5X,'H',4X,'W',6X,'V/C',1X,'QUEUE')");
    writeLayout(out,
                "(50X,'*      X1          Y1           X2          Y2     *',3X,'(FT)',2X,'(DEG)',12X,'(G/MI)',1X,"
                "'(FT)',4X,'(FT)',6X,'(VEH)',1X,'TRUNC')");
  } else {
    writeLayout(out,
                "(20X,'LINK DESCRIPTION',14X,'*              LINK COORDINATES (M)                *',2X,'LENGTH',2X,"
                "'BRG',1X,'TYPE',3X,'VPH',5X,'EF',5X,'H',4X,'W',6X,'V/C',1X,'QUEUE')");
    writeLayout(out,
                "(50X,'*      X1          Y1           X2          Y2     *',3X,'(M)',3X,'(DEG)',12X,'(G/MI)',2X,"
                "'(M)',4X,'(M)',7X,'(VEH)',1X,'TRUNC')");
  }
  writeLayout(out, "(6X,44('-'),'*',50('-'),'*',64('-'))");
}

// The TRUNC column: blank before the link's first queue computation.
const char* truncationText(const Link& link) {
  if (!link.queueTruncated) return "   ";
  return *link.queueTruncated ? "YES" : "NO ";
}

void writeLinkRow(RunState& state, int i) {
  const Link& link = state.links[i];
  const LinkHour& hour = state.linkHours[i];
  // Values meet the layouts by position. The opening has to supply nine, from link number to type,
  // before VPH, EF, H and W; a value added here needs a field in both layouts below.
  LayoutValues values = linkRowOpening(state, link);
  values.insert(values.end(), {hour.VPH, hour.EF, shownLength(state, link.H), shownLength(state, link.W)});
  if (!isQueue(link)) {
    writeLayout(state.files.linkFile,
                "(5X,I3,'. ',A40,'*',2(1X,F10.2,2X,F11.2,1X),'*',1X,F6.0,2X,F4.0,2X,A2,1X,F6.1,2X,F5.1,1X,F5.1,4X,"
                "F4.1)",
                values);
    return;
  }
  values.insert(values.end(), {link.VC, link.QUEUE, truncationText(link)});
  writeLayout(state.files.linkFile,
              "(5X,I3,'. ',A40,'*',2(1X,F10.2,2X,F11.2,1X),'*',1X,F6.0,2X,F4.0,2X,A2,1X,F6.1,2X,F5.1,1X,F5.1,4X,"
              "F4.1,1X,F4.2,1X,F5.1,2X,A3)",
              values);
}

void writeLinkTable(RunState& state) {
  ReportState& rep = state.report;
  writeHourLine(state);
  writeLinkHeadings(state);
  // In tier 2 this is 9 lines: three for the hour line with its blanks and six for the headings.
  rep.linkLinesOnPage += 7 + state.tier;
  for (int i = 1; i <= state.linkCount; ++i) {
    writeLinkRow(state, i);
    ++rep.linkLinesOnPage;
    // Three or fewer remaining links finish on this page instead of taking a new one. In tier 1 a
    // fresh page stands at 8 + 8 = 16 lines, so row 38 brings the count to 54: with 42 links the
    // page breaks there, with 41 the last three follow on.
    if (rep.linkLinesOnPage >= 54 && state.linkCount - i > 3) {
      newLinkPage(state);
      writeHourLine(state);
      writeLinkHeadings(state);
      rep.linkLinesOnPage = 9;
    }
  }
}

void writeQueueHeading(RunState& state) {
  OutputFile& out = state.files.linkFile;
  writeBlankLine(out);
  writeLayout(out, "(5X,'ADDITIONAL QUEUE LINK PARAMETERS',/,5X,'--------------------------------')");
  writeLayout(out,
              "(9X,'LINK DESCRIPTION',5X,'*   ','CYCLE',4X,'RED',5X,'CLEARANCE',2X,'APPROACH',2X,'SATURATION',3X,"
              "'IDLE',3X,'SIGNAL',3X,'ARRIVAL')");
  writeLayout(out,
              "(30X,'*   ',1X,'LENGTH',3X,'TIME',4X,'LOST TIME',4X,'VOL',5X,'FLOW RATE',3X,'EM FAC',3X,'TYPE',5X,"
              "'RATE')");
  writeLayout(out,
              "(30X,'*   ',2X,'(SEC)',3X,'(SEC)',4X,'(SEC)',6X,'(VPH)',6X,'(VPH)',4X,'(gm/hr)')");
  writeLayout(out, "(6X,24('-'),'*',80('-'))");
}

void writeQueueRow(RunState& state, int i) {
  const Link& link = state.links[i];
  const LinkHour& hour = state.linkHours[i];
  // Saturation flow rate before idle emission factor, as the headings read.
  writeLayout(state.files.linkFile,
              "(5X,I3,'. ',A20,'*',2(3X,I5,1X),4X,F5.1,5X,I5,7X,I4,4X,F7.1,6X,I1,8X,I1)",
              {link.linkNumber, fitted(link.description, 20), hour.cycleLength, hour.redTime,
               hour.clearanceLostTime, hour.approachVol, hour.saturationFlowRate, hour.idleEmFac, hour.signalType,
               hour.arrivalRate});
}

// A heading that does not fit on the page waits for the next page break. When
// 3 or fewer links remain no break comes; so that queue rows never stand
// without their heading, a new page is then started before the first of them.
void writeQueueTable(RunState& state) {
  ReportState& rep = state.report;
  // The heading's seven lines are counted whether or not it is written now. With 49 lines used the
  // count becomes 56 and the heading is written; with 50 it becomes 57 and the heading waits.
  rep.linkLinesOnPage += 7;
  bool headingPending = rep.linkLinesOnPage >= 57;
  if (!headingPending) writeQueueHeading(state);
  for (int i = 1; i <= state.linkCount; ++i) {
    const bool queue = isQueue(state.links[i]);
    // Tested before other links are skipped, so a link that is not a queue can also bring the page
    // break. A waiting heading means a count of at least 57, so with five or more links the break
    // comes at the first link. With four or fewer it comes at the first queue link, and if there
    // is none no heading is written.
    if ((rep.linkLinesOnPage > 54 && state.linkCount - i > 3) || (headingPending && queue)) {
      newLinkPage(state);
      writeQueueHeading(state);
      rep.linkLinesOnPage = 14;
      headingPending = false;
    }
    if (!queue) continue;
    writeQueueRow(state, i);
    ++rep.linkLinesOnPage;
  }
}

}  // namespace

void writeLinkPages(RunState& state) {
  ReportState& rep = state.report;
  if (!rep.linkPagesWanted) return;
  countHour(state);
  if (rep.linkLinesOnPage >= 55) {
    newLinkPage(state);
    rep.linkLinesOnPage = 8;
  }
  writeLinkTable(state);
  if (state.pollutant == Pollutant::CO) writeQueueTable(state);
}
