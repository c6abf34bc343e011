#include "input/main_input_reader.h"

#include <charconv>
#include <string>

#include "core/calendar.h"
#include "core/messages.h"
#include "core/run_state.h"
#include "core/run_stop.h"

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
bool readSiteItems(RunState& state) {
  return state.files.mainInput.tryRead({FreeItem::text(state.jobTitle, kTitleLength), FreeItem::real(state.ATIM),
                                        FreeItem::real(state.Z0), FreeItem::real(state.VS), FreeItem::real(state.VD),
                                        FreeItem::integer(state.receptorCount), FreeItem::real(state.coordinateScale),
                                        FreeItem::integer(state.feetFlag)});
}

void checkSiteRecord(RunState& state) {
  if (state.receptorCount > kMaxReceptors) {
    // This one goes to the message file only.
    writeLayout(state.files.messageFile,
                "(' NUMBER OF RECEPTORS INPUT =',I4,' > MAXIMUM ALLOWED',' BY PROGRAM =',I4,"
                "'.  PROGRAM IS TERMINATED!')",
                {state.receptorCount, kMaxReceptors});
    stopRun("receptor count above the limit", "",
            "the main input gives " + std::to_string(state.receptorCount) + " receptors; a run takes at most " +
                std::to_string(kMaxReceptors));
  }
  // Zero or negative values leave every dispersion coefficient undefined.
  if (!(state.Z0 > 0.0f))
    stopWithMessage(state.files, "Surface roughness Z0 must be greater than 0; the main input gives " +
                                     realText(state.Z0) + " (record 1).");
  if (!(state.ATIM > 0.0f))
    stopWithMessage(state.files, "Averaging time ATIM must be greater than 0; the main input gives " +
                                     realText(state.ATIM) + " (record 1).");
}

}  // namespace

bool readSiteRecord(RunState& state) {
  const FreeFormatReader& in = state.files.mainInput;
  if (!readSiteItems(state)) {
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
  });
  return true;
}

namespace {

// Below 50 is 20xx, 50 to 99 is 19xx, anything else (four digits) is kept.
int fullYear(int year) {
  if (year < 50) return year + 2000;
  if (year <= 99) return year + 1900;
  return year;
}

// A run covers days of one calendar year, from the start to the end: a
// period that ends before it starts, or in another year, is almost surely
// a slip (a period over New Year computes no hour at all).
void warnOfRunPeriod(RunState& state, int endYear4) {
  const FreeFormatReader& in = state.files.mainInput;
  const std::string period = std::to_string(state.startMonth) + "/" + std::to_string(state.startDay) + "/" +
                             std::to_string(state.startYear4) + " to " + std::to_string(state.endMonth) + "/" +
                             std::to_string(state.endDay) + "/" + std::to_string(endYear4);
  if (endYear4 != state.startYear4 && state.endJulian < state.startJulian)
    state.files.voice.warn("run period", in.fileName(), in.lineNumber(),
                           "the run period " + period +
                               " crosses the year end: a run covers one calendar year, "
                               "and this one computes no hour");
  else if (state.endJulian < state.startJulian)
    state.files.voice.warn("run period", in.fileName(), in.lineNumber(),
                           "the run period " + period + " ends before it starts: no hour is computed");
  else if (endYear4 != state.startYear4)
    state.files.voice.warn("run period", in.fileName(), in.lineNumber(),
                           "the run period " + period +
                               " ends in another year: a run covers one calendar year, "
                               "and the end is taken in the start year");
}

}  // namespace

void readRunPeriod(RunState& state) {
  state.files.mainInput.read({FreeItem::integer(state.startMonth), FreeItem::integer(state.startDay),
                              FreeItem::integer(state.startYear), FreeItem::integer(state.endMonth),
                              FreeItem::integer(state.endDay), FreeItem::integer(state.endYear)});
  const int startYear4 = fullYear(state.startYear);
  const int endYear4 = fullYear(state.endYear);
  // The weekday reckoning of the link patterns holds for years 1 to 9999
  // only: a start year beyond them would give no weekday at all.
  if (startYear4 < 1 || startYear4 > 9999)
    stopWithMessage(state.files, "The start year must be from 1 to 9999; the main input gives " +
                                     std::to_string(state.startYear) + " (record 2).");
  state.startJulian = julianDay(state.files, state.startMonth, state.startDay, startYear4);
  state.endJulian = julianDay(state.files, state.endMonth, state.endDay, endYear4);
  state.startYear4 = startYear4;
  state.startYear = startYear4 % 100;
  state.endYear = endYear4 % 100;
  warnOfRunPeriod(state, endYear4);
  writeMessageLayout(state.files,
                     "(/,9X,'Run start date: ',I2,'/',I2,'/',I2,4X,'Julian:',I4,/,"
                     "9X,'      end date: ',I2,'/',I2,'/',I2,4X,'Julian:',I4,/)",
                     {state.startMonth, state.startDay, state.startYear, state.startJulian, state.endMonth,
                      state.endDay, state.endYear, state.endJulian});
}

void readStationRecord(RunState& state) {
  state.files.mainInput.read({FreeItem::integer(state.surfaceStationId), FreeItem::integer(state.surfaceYear),
                              FreeItem::integer(state.upperAirStationId), FreeItem::integer(state.upperAirYear)});
}

void readOptionsRecord(RunState& state) {
  std::string ruralUrban(1, state.ruralUrbanSwitch);
  state.files.mainInput.read({FreeItem::integer(state.linkContributionOption), FreeItem::integer(state.backgroundFlag),
                              FreeItem::text(ruralUrban, 1)});
  state.optionsLine = state.files.mainInput.lineNumber();
  state.ruralUrbanSwitch = ruralUrban.empty() ? ' ' : ruralUrban[0];
  state.useUrbanMixing = state.ruralUrbanSwitch == 'U' || state.ruralUrbanSwitch == 'u';
}

void readReceptors(RunState& state) {
  for (int i = 1; i <= state.receptorCount; ++i) {
    Receptor& r = state.receptors[i];
    state.files.mainInput.read(
        {FreeItem::text(r.name, kNameLength), FreeItem::real(r.X), FreeItem::real(r.Y), FreeItem::real(r.Z)});
    r.name.resize(kNameLength, ' ');
    r.inputLine = state.files.mainInput.lineNumber();
    r.X *= state.coordinateScale;
    r.Y *= state.coordinateScale;
    r.Z *= state.coordinateScale;
  }
}

void readPollutantLine(RunState& state) {
  FreeFormatReader& in = state.files.mainInput;
  std::string line;
  if (!in.readLine(line)) in.stopAtLine("the file ended while the pollutant line (tier, MODE) was expected");
  state.pollutantLine = in.lineNumber();
  line.resize(80, ' ');
  line += " 28";
  std::string mode(1, state.modeChar);
  in.readFromText(line,
                  {FreeItem::integer(state.tier), FreeItem::text(mode, 1), FreeItem::real(state.molecularWeight)});
  // Any other tier would be echoed as given and run as tier 1.
  if (state.tier != 1 && state.tier != 2)
    stopWithMessage(state.files,
                    "The tier must be 1 or 2; the main input gives " + std::to_string(state.tier) + " (record 6).");
  state.modeChar = mode.empty() ? ' ' : mode[0];

  state.outputFactor = 1.0f;
  if (state.modeChar == 'C' || state.modeChar == 'c') {
    state.pollutant = Pollutant::CO;
    state.outputFactor = 0.0245f / state.molecularWeight;
    // The weight turns every CO total into ppm. A weight of 0 gives an
    // infinite factor, and one far below any gas's (1e-38) a finite factor
    // that still overflows every total: either would end the run at hour 1
    // with a non-finite total that names no cause. No gas is lighter than
    // 1 gram per mole.
    if (!(state.molecularWeight >= 1.0f))
      stopWithMessage(state.files, "The molecular weight must be 1 or more (grams per mole); the main input gives " +
                                       realText(state.molecularWeight) + " (record 6).");
  } else if (state.modeChar == 'P' || state.modeChar == 'p') {
    state.pollutant = Pollutant::PM;
  } else {
    state.pollutant = Pollutant::Invalid;  // reported and stopped by the input echo
  }
}
