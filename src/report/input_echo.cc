/*
 * Echoes the run's input at the head of the report, section by section in the order of the calls
 * in writeInputEcho; a wrong mode or mixing-height letter stops the run on the way. Lines are
 * counted by hand: some writers return what they add, writeInputEcho adds a fixed number for the
 * others, and writeLinks and writeReceptors carry the total on to break pages. A changed layout
 * therefore needs its count checked. Lengths are held in metres and converted only for printing.
 */
#include "report/input_echo.h"

#include <string>

#include "core/calendar.h"
#include "core/run_state.h"
#include "core/run_stop.h"
#include "format/layout_writer.h"
#include "report/page_header.h"

// The factor is a float so that the product stays in single precision; 100 metres are shown as
// 328.08 feet. A flag other than 1 leaves the metres as they are.
float shownLength(const RunState& state, float metres) {
  return state.feetFlag == 1 ? metres * 3.2808399f : metres;
}

// The constant is the exact value that the float 3.2808399f holds, so both functions use the same
// factor and differ only in the precision of the product.
double shownLinkLength(const RunState& state, double metres) {
  // The length is held in double precision, so it is converted in double.
  return state.feetFlag == 1 ? metres * 3.2808399200439453 : metres;
}

LayoutValues linkRowOpening(const RunState& state, const Link& link) {
  // The order is that of the columns in the layouts; writeLinkLine appends its own values after
  // TYPE.
  return {link.linkNumber,
          fitted(link.description, 40),
          shownLength(state, link.X1),
          shownLength(state, link.Y1),
          shownLength(state, link.X2),
          shownLength(state, link.Y2),
          shownLinkLength(state, link.LENGTH),
          link.BRG,
          link.TYPE};
}

namespace {

bool inFeet(const RunState& state) { return state.feetFlag == 1; }

void writeRunPeriod(RunState& state) {
  OutputFile& out = state.files.report;
  writeLayout(out, "(/,7X,'===================',/,7X,'General Information',/,7X,'===================')");
  // The fields take the values strictly in list order: month, day, year and Julian day of the
  // start, then the same four for the end.
  writeLayout(out,
              "(/,9X,'Run start date: ',I2,'/',I2,'/',I2,4X,'Julian:',I4,/,9X,'      end date: ',I2,'/',I2,'/',I2,"
              "4X,'Julian:',I4,/)",
              {state.startMonth, state.startDay, state.startYear, state.startJulian, state.endMonth, state.endDay,
               state.endYear, state.endJulian});
  writeLayout(out, "(9X,'A Tier',I2,' approach was used for input data prepara','tion.',/)", {state.tier});
}

void writeMode(RunState& state) {
  OutputFile& out = state.files.report;
  const char mode = state.modeChar;
  if (mode == 'C' || mode == 'c') {
    writeLayout(out, "(9X,'The MODE flag has been set to ',A1,' for calculating',' CO averages.',/)", {mode});
  } else if (mode == 'P' || mode == 'p') {
    writeLayout(out, "(9X,'The MODE flag has been set to ',A1,' for calculating',' PM averages.',/)", {mode});
  } else {
    // The report gets the message first, then stopRun receives the same text with the place in the
    // input file and the reason.
    const std::string text = std::string("The MODE variable, ") + mode + " was incorrectly entered.";
    writeFreeLine(out, {text});
    stopRun(text, placeOf(state.files.mainInput.fileName(), state.pollutantLine),
            std::string("the MODE letter '") + mode + "' is neither C (carbon monoxide) nor P (particulate matter)");
  }
}

void writeBackground(RunState& state) {
  OutputFile& out = state.files.report;
  // Only 1 includes the background. backgroundWord is set along with the sentence, because the
  // link contribution tables print it later; both words have nine letters and fill their A9 field.
  if (state.backgroundFlag == 1) {
    writeLayout(out, "(9X,'Ambient background concentrations are included in ','the averages below.',/)");
    state.backgroundWord = "INCLUDING";
  } else {
    writeLayout(out, "(9X,'Ambient background concentrations are excluded from ','the averages below.',/)");
    state.backgroundWord = "EXCLUDING";
  }
}

void writeSiteAndStations(RunState& state) {
  OutputFile& out = state.files.report;
  writeLayout(out, "(/,7X,'Site & Meteorological Constants',/,7X,'-------------------------------')");
  writeLayout(out, "(9X,'VS = ',F5.1,' CM/S',7X,'VD = ',F5.1,' CM/S',7X,'Z0 = ',F4.0,' CM',5X,'ATIM = ',F4.0,/)",
              {state.VS, state.VD, state.Z0, state.ATIM});
  writeLayout(out, "(11X,'Met. Sfc. Sta. Id & Yr =',2I6,/,11X,'Upper Air Sta. Id & Yr =',2I6)",
              {state.surfaceStationId, state.surfaceYear, state.upperAirStationId, state.upperAirYear});
}

// Tier 2: the run's and the met data's years should agree; the run goes on.
int writeYearCaution(RunState& state) {
  // The return value is what the caution adds to the page's line count, 0 when nothing is printed.
  if (state.tier != 2 || state.surfaceYear == state.startYear) return 0;
  writeLayout(state.files.report,
              "(/,9X,'CAUTION: The input years for the Run and ','Meteorological data ',/,9X,"
              "'         differ.  The respecti','ve values are:',I4,' and ',I4,'.')",
              {state.startYear, state.surfaceYear});
  return 1;
}

int writeMixingHeights(RunState& state) {
  OutputFile& out = state.files.report;
  const char sw = state.ruralUrbanSwitch;
  if (sw == 'R' || sw == 'r') {
    writeLayout(out, "(/,9X,'Rural mixing heights were processed.')");
  } else if (sw == 'U' || sw == 'u') {
    writeLayout(out, "(/,9X,'Urban mixing heights were processed.')");
  } else {
    writeBlankLine(out);
    const std::string value(1, sw);
    writeFreeLine(out, {"   The Rural/Urban mixing height selection ", "switch was incorrectly set to: ", value});
    stopRun("   The Rural/Urban mixing height selection switch was incorrectly set to: " + value,
            placeOf(state.files.mainInput.fileName(), state.optionsLine),
            "the rural/urban letter '" + value + "' is neither R (rural mixing heights) nor U (urban)");
  }
  // The blank line from the leading slash and the sentence itself.
  return 2;
}

void writeWeekdays(RunState& state) {
  OutputFile& out = state.files.report;
  writeLayout(out, "(/,9X,'In ',I4,', Julian day 1 is a ',A10,/)",
              {state.startYear4, weekdayName(state.weekdayOfDayOne)});
  if (state.tier != 2) return;
  writeLayout(out, "(9X,'The patterns from the input file',/,9X,'have been assigned as follows:',/)");
  // weekdayPatterns is indexed by the same day number, 1 to 7, that weekdayName takes.
  for (int day = 1; day <= 7; ++day)
    writeLayout(out, "(11X,'Pattern #',I2,' is assigned to ',A10)", {state.weekdayPatterns[day], weekdayName(day)});
}

void writeLinkHeadings(RunState& state) {
  OutputFile& out = state.files.report;
  writeLayout(out, "(/,7X,'Link Data Constants - (Variable data in *.LNK file)',/,7X,'-------------------',/)");
  // The two branches differ in the unit and in the blanks that keep both versions equally wide.
  if (inFeet(state)) {
    writeLayout(out,
                "(20X,'LINK DESCRIPTION',14X,'*              LINK COORDINATES (FT)               *',3X,'LENGTH',3X,"
                "'BRG',2X,'TYPE',4X,'H',7X,'W','  NLANES')");
    writeLayout(out,
                "(50X,'*      X1          Y1           X2          Y2     *',4X,'(FT)',3X,'(DEG)',7X,'(FT)',4X,"
                "'(FT)')");
  } else {
    writeLayout(out,
                "(20X,'LINK DESCRIPTION',14X,'*              LINK COORDINATES (M)                *',3X,'LENGTH',3X,"
                "'BRG',2X,'TYPE',4X,'H',7X,'W','  NLANES')");
    writeLayout(out,
                "(50X,'*      X1          Y1           X2          Y2     *',5X,'(M)',3X,'(DEG)',8X,'(M)',5X,'(M)')");
  }
  // The first asterisk stands in column 51 here (6 + 44) and in the rows of writeLinkLine (5 + 3 +
  // 2 + 40), the second in column 102. Widths have to change in both places together.
  writeLayout(out, "(6X,44('-'),'*',50('-'),'*',44('-'))");
}

void writeLinkLine(RunState& state, const Link& link) {
  LayoutValues values = linkRowOpening(state, link);
  values.insert(values.end(), {shownLength(state, link.H), shownLength(state, link.W)});
  // Only queue links carry a lane count, so the value list and the layout are chosen together.
  // Both layouts give the length nine columns (4X,F5.0 and 3X,F6.0), which keeps the later columns
  // in line.
  if (isQueue(link)) {
    values.emplace_back(link.NLANES);
    writeLayout(state.files.report,
                "(5X,I3,'. ',A40,'*',2(1X,F10.2,2X,F11.2,1X),'*',4X,F5.0,3X,F4.0,2X,A2,1X,F6.1,3X,F5.1,I5)", values);
  } else {
    writeLayout(state.files.report,
                "(5X,I3,'. ',A40,'*',2(1X,F10.2,2X,F11.2,1X),'*',3X,F6.0,3X,F4.0,2X,A2,1X,F6.1,3X,F5.1)", values);
  }
}

// The link list continues on page 1; a page is broken after the line that
// crosses 55, even after the last link (leaving a headings-only page).
int writeLinks(RunState& state, int lines) {
  writeLinkHeadings(state);
  lines += 8;
  for (int i = 1; i <= state.linkCount; ++i) {
    writeLinkLine(state, state.links[i]);
    // Counted after printing, so the link that brings the count to 56 is the last on its page. A
    // page that starts at 15 holds 41 links.
    if (++lines > 55) {
      writePageHeader(state);
      writeLinkHeadings(state);
      lines = 15;
    }
  }
  return lines;
}

void writeReceptorHeadings(RunState& state) {
  OutputFile& out = state.files.report;
  writeLayout(out, "(/,7X,'Receptor Data',/,7X,'-------------',/)");
  if (inFeet(state))
    writeLayout(out, "(51X,'*              COORDINATES (FT)')");
  else
    writeLayout(out, "(51X,'*              COORDINATES (M) ')");
  writeLayout(out, "(22X,'RECEPTOR',21X,'*          X            Y            Z')");
  writeLayout(out, "(6X,45('-'),'*',40('-'))");
}

int writeReceptors(RunState& state, int lines) {
  // A receptor list that would start low on the page moves to a new one; 6 plus the 7 for the
  // headings gives the same 13 that is set after a break below.
  if (lines > 45) {
    writePageHeader(state);
    lines = 6;
  }
  writeReceptorHeadings(state);
  lines += 7;
  for (int r = 1; r <= state.receptorCount; ++r) {
    const Receptor& rec = state.receptors[r];
    // The asterisk falls in column 52, as in the receptor headings, and I2 holds receptor numbers
    // up to 99.
    writeLayout(state.files.report, "(6X,I2,'. ',A40,1X,'*',4X,F10.2,3X,F11.2,3X,F8.1)",
                {r, fitted(rec.name, 40), shownLength(state, rec.X), shownLength(state, rec.Y),
                 shownLength(state, rec.Z)});
    // As with the links, the break also comes after the last receptor, so headings can stand
    // without rows. From 13, a page takes 43 receptors.
    if (++lines > 55) {
      writePageHeader(state);
      writeReceptorHeadings(state);
      lines = 13;
    }
  }
  return lines;
}

}  // namespace

void writeInputEcho(RunState& state) {
  writePageHeader(state);
  writeRunPeriod(state);
  writeMode(state);  // checked before the rural/urban switch
  writeBackground(state);
  writeSiteAndStations(state);
  int lines = writeYearCaution(state);
  lines += writeMixingHeights(state);
  writeWeekdays(state);
  // The fixed share of the sections that return no count, with 8 more in tier 2 for the weekday
  // patterns. The links start from 2 + 31 = 33, in tier 2 from 41, or 42 with the caution.
  lines += state.tier == 2 ? 39 : 31;
  lines = writeLinks(state, lines);
  // Kept in the state, where writeHourlyResults reads it to see whether its section still fits on
  // the page.
  state.report.linesOnPage = writeReceptors(state, lines);
}
