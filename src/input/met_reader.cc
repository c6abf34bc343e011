#include "input/met_reader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/calendar.h"
#include "core/messages.h"
#include "core/run_state.h"
#include "core/run_stop.h"
#include "core/visible_text.h"
#include "format/decimal_number.h"

namespace {

constexpr int kFields = 10;
constexpr int kRecordWidth = 48;
constexpr const char* kRecordLayout = "(4I2,2F9.2,F6.1,I2,2F7.1)";

// The fixed columns of an hourly record (4I2,2F9.2,F6.1,I2,2F7.1).
struct FieldColumns {
  int first, width, decimals;  // decimals < 0: an integer field
  const char* name;            // 15 characters, as the messages print it
};
constexpr std::array<FieldColumns, kFields + 1> kColumns = {{
    {0, 0, 0, ""},
    {1, 2, -1, "Year           "},
    {3, 2, -1, "Month          "},
    {5, 2, -1, "Day            "},
    {7, 2, -1, "Hour           "},
    {9, 9, 2, "Wind Direction "},
    {18, 9, 2, "Wind Speed     "},
    {27, 6, 1, "Temperature    "},
    {33, 2, -1, "Stability Class"},
    {35, 7, 1, "Rural Mix Hgt  "},
    {42, 7, 1, "Urban Mix Hgt  "},
}};

std::string trimmedName(const FieldColumns& c) {
  std::string name = c.name;
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

[[noreturn]] void unreadableField(RunState& state, const FieldColumns& c, const std::string& text) {
  state.files.metData.stopAtLine("expected a number in the " + trimmedName(c) + " field (columns " +
                                 std::to_string(c.first) + "-" + std::to_string(c.first + c.width - 1) +
                                 "), found \"" + visibleText(text) + "\"");
}

// Blanks inside a field are ignored; an all-blank field reads as zero.
// A real field without a decimal point has one implied before its last
// `decimals` digits. The result is the float nearest the decimal value.
float fieldValue(RunState& state, const std::string& record, const FieldColumns& c) {
  const std::string raw = record.substr(c.first - 1, c.width);
  std::string text;
  for (char ch : raw)
    if (ch != ' ') text += ch;
  if (text.empty()) return 0.0f;

  size_t pos = (text[0] == '+' || text[0] == '-') ? 1 : 0;
  const std::string sign = text.substr(0, pos);
  std::string digits = text.substr(pos);
  const bool hasPoint = digits.find('.') != std::string::npos;
  const bool wellFormed = !digits.empty() && digits != "." &&
                          std::all_of(digits.begin(), digits.end(), [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)) || ch == '.'; }) &&
                          std::count(digits.begin(), digits.end(), '.') <= (c.decimals < 0 ? 0 : 1);
  if (!wellFormed) unreadableField(state, c, raw);

  if (c.decimals < 0) return static_cast<float>(std::atoi(text.c_str()));
  if (!hasPoint) {
    if (static_cast<int>(digits.size()) <= c.decimals) digits.insert(0, c.decimals + 1 - digits.size(), '0');
    digits.insert(digits.size() - c.decimals, ".");
  }
  // A field's few digits never lie beyond the largest float.
  float value = 0;
  decimalToFloat(sign + digits, value);
  return value;
}

bool outOfRange(int field, float v) {
  switch (field) {
    case 1: return v < 0.0f || v > 99.0f;
    case 2: return v < 1.0f || v > 12.0f;
    case 3: return v < 1.0f || v > 31.0f;
    case 4: return v < 1.0f || v > 24.0f;
    case 5: return v < 0.0f || v > 360.0f;
    case 6: return v < 0.0f || v > 100.0f;
    case 7: return v < 230.0f || v > 320.0f;
    case 8: return v < 1.0f || v > 7.0f;
    default: return !(v > 0.01f);  // mixing heights: 0.01 itself is out of range
  }
}

void writeBanner(RunState& state) {
  OutputFile& report = state.files.report;
  if (report.isOpen()) {
    const std::string stars33(33, '*'), stars26(26, '*');
    writeBlankLine(report);
    writeFreeLine(report, {stars33, stars26});
    writeFreeLine(report, {" Please check the meteorological ", "data listed in TARNKE.ERR."});
    writeFreeLine(report, {stars33, stars26});
  }
  writeMessageBlock(state.files, [&](OutputFile& out) {
    writeBlankLine(out);
    writeFreeLine(out, {"Meteorological data that appears ", "to be in error: "});
  });
  state.metState.metBannerWritten = true;
}

// Out-of-range fields are reported (never corrected): the banner once per
// run, the record once, a line per field in field order, a closing line.
void reportOutOfRange(RunState& state, const std::array<float, kFields + 1>& v) {
  bool recordFlagged = false;
  for (int f = 1; f <= kFields; ++f) {
    if (!outOfRange(f, v[f])) continue;
    if (!recordFlagged) {
      recordFlagged = true;
      if (!state.metState.metBannerWritten) writeBanner(state);
      const MetHour& m = state.met;
      writeMessageBlock(state.files, [&](OutputFile& out) {
        writeBlankLine(out);
        writeLayout(out, kRecordLayout,
                    {m.year, m.month, m.day, m.hour, m.windDirection, m.windSpeed, m.temperature,
                     m.stabilityClassRead, m.ruralMixHeight, m.urbanMixHeight});
      });
    }
    writeMessageLayout(state.files, "('   The ',A15,' value,',F8.1,' appears to be out of range.')",
                       {kColumns[f].name, v[f]});
  }
  if (recordFlagged) writeMessageLine(state.files, {"   Please review the ", "data and adjust accordingly."});
}

// The end of the file while the run's first hour is still sought means the
// file holds no record of it (it starts too late or is of another period).
[[noreturn]] void stopAtEnd(RunState& state, int expectedDay, int expectedHour) {
  const FreeFormatReader& in = state.files.metData;
  if (state.metState.metStartFound)
    in.stopAtLine("the file ended while an hourly met record was expected",
                  "the file ended while the record of Julian day " + std::to_string(expectedDay) + ", hour " +
                      std::to_string(expectedHour) + " was expected");
  in.stopAtLine("the file ended before the record of the run's first hour (Julian day " +
                std::to_string(expectedDay) + ", hour " + std::to_string(expectedHour) + ") was found");
}

// FNV-1a over the bytes of each record and its line end.
constexpr std::uint64_t kChecksumStart = 14695981039346656037ull;

void addToChecksum(std::uint64_t& sum, const std::string& record) {
  for (const char c : record) sum = (sum ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  sum = (sum ^ '\n') * 1099511628211ull;
}

// The main pass keeps each hour's checksum; the contribution pass compares
// its own, so that an edit that leaves the file's size and time as they were
// still stops the run at the first hour it changed.
void compareWithMainPass(RunState& state) {
  MetState& m = state.metState;
  if (state.loop.passNumber <= 1) {
    m.mainPassChecksums.push_back(m.hourChecksum);
    return;
  }
  if (m.hoursCompared >= m.mainPassChecksums.size() || m.mainPassChecksums[m.hoursCompared] != m.hourChecksum)
    stopForChangedMetFile(state);
  ++m.hoursCompared;
}

// Reads the next record into state.met, with its range report.
void readRecord(RunState& state, int expectedDay, int expectedHour) {
  std::string record;
  FreeFormatReader& in = state.files.metData;
  if (!in.readLine(record)) stopAtEnd(state, expectedDay, expectedHour);
  addToChecksum(state.metState.hourChecksum, record);
  record.resize(kRecordWidth, ' ');  // short records padded, columns after 48 ignored

  std::array<float, kFields + 1> v{};
  for (int f = 1; f <= kFields; ++f) v[f] = fieldValue(state, record, kColumns[f]);

  MetHour m;
  m.year = static_cast<int>(v[1]);
  m.month = static_cast<int>(v[2]);
  m.day = static_cast<int>(v[3]);
  m.hour = static_cast<int>(v[4]);
  m.windDirection = v[5];
  m.windSpeed = v[6];
  m.temperature = v[7];
  m.stabilityClassRead = static_cast<int>(v[8]);
  m.ruralMixHeight = v[9];
  m.urbanMixHeight = v[10];
  state.met = m;
  reportOutOfRange(state, v);
  // A met file holds one year, the year of its header; a record of another
  // year is matched to the run by its Julian day and hour alone, the day
  // reckoned in the record's own year.
  if (state.loop.passNumber <= 1 && m.year != state.surfaceYear % 100)
    state.files.voice.warn("met year", in.fileName(), in.lineNumber(),
                       "the record is of the year " + std::to_string(m.year) + ", the header of the year " +
                           std::to_string(state.surfaceYear) +
                           ": it is matched to the run by its Julian day, reckoned in its own year, and hour");
}

// Effective class, mixing height and Julian day of the record just read.
void deriveHourValues(RunState& state) {
  MetHour& m = state.met;
  m.stabilityClass = std::min(m.stabilityClassRead, 6);
  if (state.useUrbanMixing) m.stabilityClass = std::min(m.stabilityClass, 4);

  m.mixHeight = state.useUrbanMixing ? m.urbanMixHeight : m.ruralMixHeight;
  if (m.mixHeight == 0.0f) m.mixHeight = std::max(m.ruralMixHeight, m.urbanMixHeight);
  if (m.mixHeight == 0.0f) m.mixHeight = 10.0f;

  m.julianDay = julianDay(state.files, m.month, m.day, m.year);
}

[[noreturn]] void dateSequenceError(RunState& state, int expectedDay, int expectedHour) {
  const MetHour& m = state.met;
  writeMessageBlock(state.files, [&](OutputFile& out) {
    writeFreeLine(out, {"Error in Met file data date sequence"});
    writeLayout(out, "(1X,'Expected date (YY/JJJ/IH):',I2,'/',I3,'/',I2)",
                {state.startYear, expectedDay, expectedHour});
    writeLayout(out, "(1X,'Read     date (YY/JJJ/HR):',I2,'/',I3,'/',I2)", {m.year, m.julianDay, m.hour});
  });
  stopRun("Error in Met file data date sequence", "",
          "the record of Julian day " + std::to_string(expectedDay) + ", hour " + std::to_string(expectedHour) +
              " was expected, but this one is of Julian day " + std::to_string(m.julianDay) + ", hour " +
              std::to_string(m.hour) + ": the records must follow each other hour by hour");
}

// The hour, counted for the run period's tables and warnings.
void tallyRunHour(MetState& met, const MetHour& m) {
  if (met.runHours.hours == 0) met.firstDirection = m.windDirection;
  met.runHours.add(m.stabilityClassRead, windFromDegrees(m.windDirection), m.calm);
  const float d = m.windDirection;
  if (d != std::floor(d) || d < 0.0f || d > 36.0f) met.directionsUpTo36 = false;
  if (d != met.firstDirection) met.directionsDiffer = true;
}

}  // namespace

void checkMetHeader(RunState& state) {
  int surfaceId = 0, surfaceYear = 0, upperAirId = 0, upperAirYear = 0;
  state.files.metData.read({FreeItem::integer(surfaceId), FreeItem::integer(surfaceYear),
                            FreeItem::integer(upperAirId), FreeItem::integer(upperAirYear)});
  if (surfaceId == state.surfaceStationId && surfaceYear == state.surfaceYear &&
      upperAirId == state.upperAirStationId && upperAirYear == state.upperAirYear)
    return;
  writeMessageBlock(state.files, [&](OutputFile& out) {
    writeLayout(out, "(' The Met data file header expected is not the Met',' data header read.')");
    writeLayout(out, "(' Expected Surface ID & Yr/ Upper Air ID & Yr:',2(I7,I3))",
                {state.surfaceStationId, state.surfaceYear, state.upperAirStationId, state.upperAirYear});
    writeLayout(out, "(' Met file Surface ID & Yr/ Upper Air ID & Yr:',2(I7,I3))",
                {surfaceId, surfaceYear, upperAirId, upperAirYear});
  });
  const auto stations = [](int a, int b, int c, int d) {
    return std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " + std::to_string(d);
  };
  stopRun("The Met data file header expected is not the Met data header read.",
          placeOf(state.files.metData.fileName(), state.files.metData.lineNumber()),
          "the header (stations and years " + stations(surfaceId, surfaceYear, upperAirId, upperAirYear) +
              ") differs from the main input's station record (" +
              stations(state.surfaceStationId, state.surfaceYear, state.upperAirStationId, state.upperAirYear) + ")");
}

void skipMetHeader(RunState& state) {
  int ignored[4] = {};
  state.files.metData.read({FreeItem::integer(ignored[0]), FreeItem::integer(ignored[1]),
                            FreeItem::integer(ignored[2]), FreeItem::integer(ignored[3])});
}

void stopForChangedMetFile(RunState& state) {
  stopWithMessage(state.files, "The met data file " + state.files.name(FileRole::MetData) +
                                   " was changed during the run: the link contributions cannot be computed.");
}

void readMetHour(RunState& state, int expectedJulianDay, int expectedHour) {
  state.metState.hourChecksum = kChecksumStart;
  withStopPlace(state.files.metData, [&] {
    for (;;) {
      readRecord(state, expectedJulianDay, expectedHour);
      deriveHourValues(state);
      const bool expected = state.met.julianDay == expectedJulianDay && state.met.hour == expectedHour;
      if (state.metState.metStartFound) {
        if (!expected) dateSequenceError(state, expectedJulianDay, expectedHour);
        break;
      }
      // Records before the run's first hour are passed over (the year is not compared).
      if (expected) {
        state.metState.metStartFound = true;
        break;
      }
    }
    compareWithMainPass(state);
  });
  MetHour& m = state.met;
  m.calm = m.windSpeed < 1.0f;
  if (state.loop.passNumber <= 1) tallyRunHour(state.metState, m);
  if (m.calm) m.windSpeed = 1.0f;
}

void warnOfMetUnits(RunState& state) {
  const MetState& met = state.metState;
  const MetTallies& hours = met.runHours;
  const std::string& file = state.files.metData.fileName();
  Voice& voice = state.files.voice;
  if (hours.hours > 0 && 2 * hours.calmHours > hours.hours)
    voice.warn("met calm hours", file, 0,
               std::to_string(hours.calmHours) + " of the run's " + std::to_string(hours.hours) +
                   " hours are calm (wind speed below 1 m/s): the met file may give speeds without decimal points "
                   "(the digits 235 without a point read as 2.35 m/s)");
  if (hours.hours > 0 && met.directionsUpTo36 && met.directionsDiffer)
    voice.warn("met directions", file, 0,
               "every wind direction of the run is a whole number from 0 to 36: directions given in tens of degrees? "
               "The met file gives degrees, 0 to 360");
}
