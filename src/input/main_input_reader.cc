#include "input/main_input_reader.h"

#include <charconv>
#include <string>

#include "core/calendar.h"
#include "core/messages.h"
#include "core/run_state.h"
#include "core/run_stop.h"
#include "dispersion/dispersion_setup.h"
#include "dispersion/met_reader.h"

namespace {

// A real as the user would write it: shortest digits, with ".0" when whole.
std::string realText(float value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, end);
  if (text.find_first_of(".en") == std::string::npos) text += ".0";
  return text;
}

// Record 1: title, site constants, receptor count, coordinate scale, feet flag.
bool readSiteRecord(RunState& s) {
  return s.files.mainInput.tryRead({FreeItem::text(s.jobTitle, kTitleLength), FreeItem::real(s.ATIM),
                                    FreeItem::real(s.Z0), FreeItem::real(s.VS), FreeItem::real(s.VD),
                                    FreeItem::integer(s.receptorCount), FreeItem::real(s.coordinateScale),
                                    FreeItem::integer(s.feetFlag)});
}

void checkSiteRecord(RunState& s) {
  if (s.receptorCount > kMaxReceptors) {
    // This one goes to the message file only.
    writeLayout(s.files.messageFile,
                "(' NUMBER OF RECEPTORS INPUT =',I4,' > MAXIMUM ALLOWED',' BY PROGRAM =',I4,"
                "'.  PROGRAM IS TERMINATED!')",
                {s.receptorCount, kMaxReceptors});
    stopRun("receptor count above the limit", "",
            "the main input gives " + std::to_string(s.receptorCount) + " receptors; a run takes at most " +
                std::to_string(kMaxReceptors));
  }
  // Zero or negative values leave every dispersion coefficient undefined.
  if (!(s.Z0 > 0.0f))
    stopWithMessage(s.files, "Surface roughness Z0 must be greater than 0; the main input gives " +
                                 realText(s.Z0) + " (record 1).");
  if (!(s.ATIM > 0.0f))
    stopWithMessage(s.files, "Averaging time ATIM must be greater than 0; the main input gives " +
                                 realText(s.ATIM) + " (record 1).");
}

// Below 50 is 20xx, 50 to 99 is 19xx, anything else (four digits) is kept.
int fullYear(int year) {
  if (year < 50) return year + 2000;
  if (year <= 99) return year + 1900;
  return year;
}

// A run covers days of one calendar year, from the start to the end: a
// period that ends before it starts, or in another year, is almost surely
// a slip (a period over New Year computes no hour at all).
void warnOfRunPeriod(RunState& s, int endYear4) {
  const FreeFormatReader& in = s.files.mainInput;
  const std::string period = std::to_string(s.startMonth) + "/" + std::to_string(s.startDay) + "/" +
                             std::to_string(s.startYear4) + " to " + std::to_string(s.endMonth) + "/" +
                             std::to_string(s.endDay) + "/" + std::to_string(endYear4);
  if (endYear4 != s.startYear4 && s.endJulian < s.startJulian)
    s.files.voice.warn("run period", in.fileName(), in.lineNumber(),
                       "the run period " + period + " crosses the year end: a run covers one calendar year, "
                       "and this one computes no hour");
  else if (s.endJulian < s.startJulian)
    s.files.voice.warn("run period", in.fileName(), in.lineNumber(),
                       "the run period " + period + " ends before it starts: no hour is computed");
  else if (endYear4 != s.startYear4)
    s.files.voice.warn("run period", in.fileName(), in.lineNumber(),
                       "the run period " + period + " ends in another year: a run covers one calendar year, "
                       "and the end is taken in the start year");
}

// Record 2: the run period, converted to Julian days and echoed.
void readRunPeriod(RunState& s) {
  s.files.mainInput.read({FreeItem::integer(s.startMonth), FreeItem::integer(s.startDay),
                          FreeItem::integer(s.startYear), FreeItem::integer(s.endMonth),
                          FreeItem::integer(s.endDay), FreeItem::integer(s.endYear)});
  const int startYear4 = fullYear(s.startYear);
  const int endYear4 = fullYear(s.endYear);
  // The weekday reckoning of the link patterns holds for years 1 to 9999
  // only: a start year beyond them would give no weekday at all.
  if (startYear4 < 1 || startYear4 > 9999)
    stopWithMessage(s.files, "The start year must be from 1 to 9999; the main input gives " +
                                 std::to_string(s.startYear) + " (record 2).");
  s.startJulian = julianDay(s.files, s.startMonth, s.startDay, startYear4);
  s.endJulian = julianDay(s.files, s.endMonth, s.endDay, endYear4);
  s.startYear4 = startYear4;
  s.startYear = startYear4 % 100;
  s.endYear = endYear4 % 100;
  warnOfRunPeriod(s, endYear4);
  writeMessageLayout(s.files,
                     "(/,9X,'Run start date: ',I2,'/',I2,'/',I2,4X,'Julian:',I4,/,"
                     "9X,'      end date: ',I2,'/',I2,'/',I2,4X,'Julian:',I4,/)",
                     {s.startMonth, s.startDay, s.startYear, s.startJulian, s.endMonth, s.endDay, s.endYear,
                      s.endJulian});
}

// Record 3, checked against the met data file's header.
void readStationRecord(RunState& s) {
  s.files.mainInput.read({FreeItem::integer(s.surfaceStationId), FreeItem::integer(s.surfaceYear),
                          FreeItem::integer(s.upperAirStationId), FreeItem::integer(s.upperAirYear)});
  checkMetHeader(s);
}

// Record 4: link-contribution option, background flag, rural/urban switch.
void readOptionsRecord(RunState& s) {
  std::string ruralUrban(1, s.ruralUrbanSwitch);
  s.files.mainInput.read({FreeItem::integer(s.linkContributionOption), FreeItem::integer(s.backgroundFlag),
                          FreeItem::text(ruralUrban, 1)});
  s.optionsLine = s.files.mainInput.lineNumber();
  s.ruralUrbanSwitch = ruralUrban.empty() ? ' ' : ruralUrban[0];
  s.useUrbanMixing = s.ruralUrbanSwitch == 'U' || s.ruralUrbanSwitch == 'u';
}

// Records 5: one per receptor, scaled to metres as read.
void readReceptors(RunState& s) {
  for (int i = 1; i <= s.receptorCount; ++i) {
    Receptor& r = s.receptors[i];
    s.files.mainInput.read({FreeItem::text(r.name, kNameLength), FreeItem::real(r.X), FreeItem::real(r.Y),
                            FreeItem::real(r.Z)});
    r.name.resize(kNameLength, ' ');
    r.inputLine = s.files.mainInput.lineNumber();
    r.X *= s.coordinateScale;
    r.Y *= s.coordinateScale;
    r.Z *= s.coordinateScale;
  }
}

// Record 6, the pollutant line: its first 80 characters with " 28" appended
// are read as one record, so a line without a molecular weight takes 28.
void readPollutantLine(RunState& s) {
  FreeFormatReader& in = s.files.mainInput;
  std::string line;
  if (!in.readLine(line)) in.stopAtLine("the file ended while the pollutant line (tier, MODE) was expected");
  s.pollutantLine = in.lineNumber();
  line.resize(80, ' ');
  line += " 28";
  std::string mode(1, s.modeChar);
  in.readFromText(line, {FreeItem::integer(s.tier), FreeItem::text(mode, 1), FreeItem::real(s.molecularWeight)});
  // Any other tier would be echoed as given and run as tier 1.
  if (s.tier != 1 && s.tier != 2)
    stopWithMessage(s.files, "The tier must be 1 or 2; the main input gives " + std::to_string(s.tier) +
                                 " (record 6).");
  s.modeChar = mode.empty() ? ' ' : mode[0];

  s.outputFactor = 1.0f;
  if (s.modeChar == 'C' || s.modeChar == 'c') {
    s.pollutant = Pollutant::CO;
    s.outputFactor = 0.0245f / s.molecularWeight;
    // The weight turns every CO total into ppm. A weight of 0 gives an
    // infinite factor, and one far below any gas's (1e-38) a finite factor
    // that still overflows every total: either would end the run at hour 1
    // with a non-finite total that names no cause. No gas is lighter than
    // 1 gram per mole.
    if (!(s.molecularWeight >= 1.0f))
      stopWithMessage(s.files, "The molecular weight must be 1 or more (grams per mole); the main input gives " +
                                   realText(s.molecularWeight) + " (record 6).");
  } else if (s.modeChar == 'P' || s.modeChar == 'p') {
    s.pollutant = Pollutant::PM;
  } else {
    s.pollutant = Pollutant::Invalid;  // reported and stopped by the input echo
  }
}

}  // namespace

bool readMainInput(RunState& state) {
  writeProgressPair(state.files, "READING INPUT FROM THE MAIN CONTROL FILE");
  const FreeFormatReader& in = state.files.mainInput;
  if (!readSiteRecord(state)) {
    // A legal run that computes nothing: almost surely the wrong file.
    state.files.voice.warn("empty main input", in.fileName(), in.lineNumber(),
                           in.lineNumber() == 0 ? "the main input file is empty: nothing is computed"
                                                : "the main input file ends inside its first record: "
                                                  "nothing is computed");
    return false;
  }
  withStopPlace(in, [&] {
    state.jobTitle.resize(kTitleLength, ' ');
    checkSiteRecord(state);
    setupDispersion(state);

    readRunPeriod(state);
    writeProgressPair(state.files, "READING DATA FROM THE MET FILE");
    readStationRecord(state);
    readOptionsRecord(state);
    writeProgressPair(state.files, "READING RECEPTOR LOCATIONS FROM THE CONTROL FILE");
    readReceptors(state);
    readPollutantLine(state);
  });
  return true;
}
