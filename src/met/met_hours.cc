/*
 * Turns the text of an observations CSV into a checked, gapless sequence of hours for the met data
 * file. The header is read first and compared with the settings, so that each needed quantity has
 * a source before any hour is worked out. Each line is then converted on its own, with the
 * stability class taken from its column or derived from sun, cloud, ceiling and wind. Only after
 * that is the hour set against the one before it, where repeats, disorder and long gaps are
 * refused and short gaps filled. The first fault ends the reading with a MetError.
 */
#include "met/met_hours.h"

#include <cmath>
#include <limits>

#include "met/error_place.h"
#include "met/observation_columns.h"
#include "met/observation_line.h"
#include "met/solar_position.h"
#include "met/turner_stability.h"
#include "tables/csv_records.h"

namespace {

constexpr double kObscuredCeilingFeet = 0.0;  // a sky obscured (9 oktas) counts as a ceiling below 7,000 ft

HourEnding hourOf(const ObservationLine& line, const ObservationHeader& header) {
  // A fault is told at the cell that holds it: the time, the date or the hour.
  Quantity at = header[Quantity::Time] ? Quantity::Time : Quantity::Date;
  try {
    if (at == Quantity::Time) return parseTimeCell(line.text(Quantity::Time));
    // The date is tried first with an hour known to be good, so a failure here can only be the
    // date's. Once it passes, the blame moves to the hour cell for the real call.
    parseDateAndHour(line.text(Quantity::Date), "1");
    at = Quantity::Hour;
    return parseDateAndHour(line.text(Quantity::Date), line.text(Quantity::Hour));
  } catch (const std::invalid_argument& e) {
    throw MetError(line.where(at) + e.what());
  }
}

int stabilityCell(const ObservationLine& line) {
  const std::string& cell = line.text(Quantity::Stability);
  // Testing the length first keeps cell[0] from being read in an empty cell and refuses entries
  // such as "D1". "D", "d" and "4" all give 4.
  if (cell.size() == 1 && cell[0] >= 'A' && cell[0] <= 'G') return cell[0] - 'A' + 1;
  if (cell.size() == 1 && cell[0] >= 'a' && cell[0] <= 'g') return cell[0] - 'a' + 1;
  if (cell.size() == 1 && cell[0] >= '1' && cell[0] <= '7') return cell[0] - '0';
  throw MetError(line.where(Quantity::Stability) + "\"" + cell + "\" is not a stability class (A to G, or 1 to 7)");
}

// Whether the middle of the hour falls in the night: from one hour before
// sunset to one hour after sunrise, in local standard time.
TurnerSky sunOf(const HourEnding& t, const MetSettings& s) {
  // These optional settings are read without a test: checkSources has refused the file if one is
  // missing while there is no stability column.
  const double offsetMinutes = *s.utcOffset * 60.0;
  // t.hour names the hour's end, so its middle is half an hour earlier: hour 1 gives minute 30,
  // hour 24 gives 1410.
  const double middle = (t.hour - 0.5) * 60.0;  // minutes after local midnight
  TurnerSky sky;
  // Subtracting the offset turns local time into UTC: with an offset of -5 hours, minute 30
  // becomes 330.
  sky.solarAltitude = solarAltitude(daysSinceJ2000(t.year, t.month, t.day, middle - offsetMinutes), *s.latitude,
                                    *s.longitude);
  const SunriseSunset sun = sunriseSunset(t.year, t.month, t.day, *s.latitude, *s.longitude);
  // Sunrise and sunset need the offset added to compare with local time. With a local sunrise at
  // minute 420 and sunset at 1080, the hour is night if its middle lies before 480 or from 1020
  // on. The polar cases are settled first, so the two times are not used on days without a sunrise
  // or sunset.
  sky.night = sun.alwaysDown || (!sun.alwaysUp && (middle < sun.sunrise + offsetMinutes + 60.0 ||
                                                   middle >= sun.sunset + offsetMinutes - 60.0));
  return sky;
}

int turnerCell(const ObservationLine& line, const ObservationHeader& header, const MetFileHour& hour,
               const MetSettings& settings) {
  TurnerSky sky = sunOf(hour.time, settings);
  const std::string& ceiling = line.text(Quantity::Ceiling);
  if (ceiling == "none" || ceiling == "NONE" || ceiling == "None") {
    // No ceiling counts as infinitely high, so it is above any height it may be compared with.
    sky.ceilingFeet = std::numeric_limits<double>::infinity();
  } else {
    sky.ceilingFeet = line.number(Quantity::Ceiling) * header[Quantity::Ceiling]->scale;
    if (sky.ceilingFeet < 0) throw MetError(line.where(Quantity::Ceiling) + "a ceiling cannot be below the ground");
  }
  // Oktas win when both cloud columns are present. This must follow the ceiling step, because 9
  // oktas replaces whatever the ceiling cell gave, "none" included.
  if (header[Quantity::CloudOktas]) {
    const int oktas = line.whole(Quantity::CloudOktas, 0, 9);
    sky.cloudTenths = tenthsFromOktas(oktas);
    if (oktas == 9) sky.ceilingFeet = kObscuredCeilingFeet;
  } else {
    sky.cloudTenths = line.whole(Quantity::CloudTenths, 0, 10);
  }
  // Whole knots from the cell itself when it is in knots, so no conversion blurs a half.
  const ObservationColumn& speed = *header[Quantity::WindSpeed];
  // Adding a half and rounding down takes halves upward: 6.5 knots becomes 7.
  const int knots = speed.name == "wind_speed_kt" ? static_cast<int>(std::floor(line.number(Quantity::WindSpeed) + 0.5))
                                                  : wholeKnots(line.number(Quantity::WindSpeed) * speed.scale);
  return turnerClass(netRadiationIndex(sky), knots);
}

double mixingHeight(const ObservationLine& line, const ObservationHeader& header, Quantity q,
                    const std::vector<double>& setting, int hour) {
  // The column goes first; checkSources has made sure that the setting is not empty when there is
  // none. A single value serves all hours, otherwise the list is indexed by hour: hour 1 takes
  // entry 0 and hour 24 entry 23.
  if (header[q]) return line.fileValue(q, 1, 0.01, 99999.9, "m", true);
  return written(setting.size() == 1 ? setting[0] : setting[hour - 1], 1);
}

MetFileHour hourOfLine(const ObservationLine& line, const ObservationHeader& header, const MetSettings& settings,
                       int lineNumber) {
  MetFileHour h;
  h.line = lineNumber;
  // The time must be set before the rest: turnerCell reads it from h for the sun's position, and
  // mixingHeight needs its hour.
  h.time = hourOf(line, header);
  if (header[Quantity::WindToward]) {
    h.toward = line.fileValue(Quantity::WindToward, 2, 0, 360, "degrees");
  } else {
    // The file holds the bearing the air moves toward: the opposite of the observed one.
    line.fileValue(Quantity::WindFrom, 2, 0, 360, "degrees");
    // The result of the fileValue call above is dropped; the turn starts from the cell's own
    // number. 270 becomes 90, and 360 becomes 540 and then 180, so the result stays below 360
    // before it goes through written.
    h.toward = written(std::fmod(line.number(Quantity::WindFrom) + 180.0, 360.0), 2);
  }
  h.speed = line.fileValue(Quantity::WindSpeed, 2, 0, 100, "m/s");
  h.temperature = line.fileValue(Quantity::Temperature, 1, 230, 320, "K");
  if (header[Quantity::Stability]) {
    h.stabilityClass = stabilityCell(line);
  } else {
    h.stabilityClass = turnerCell(line, header, h, settings);
    // Marks the class as derived, not observed.
    h.turner = true;
  }
  h.ruralMixing = mixingHeight(line, header, Quantity::MixingRural, settings.ruralMixing, h.time.hour);
  h.urbanMixing = mixingHeight(line, header, Quantity::MixingUrban, settings.urbanMixing, h.time.hour);
  return h;
}

// What the header and the settings must give between them.
void checkSources(const ObservationHeader& header, const MetSettings& settings, const std::string& place) {
  // A stability column makes cloud, ceiling and site position unnecessary. Without it all of them
  // are required, though either cloud column will do.
  if (!header[Quantity::Stability]) {
    if (!(header[Quantity::CloudTenths] || header[Quantity::CloudOktas]) || !header[Quantity::Ceiling])
      throw MetError(place + ": no column gives the stability class (stability), nor the cloud cover and ceiling it "
                             "can be worked out from (cloud_tenths or cloud_oktas, and ceiling_ft or ceiling_m)");
    if (!settings.latitude || !settings.longitude || !settings.utcOffset)
      throw MetError(place + ": the stability class is worked out from the sun at the site: give its latitude, "
                             "longitude and UTC offset (--lat, --lon, --utc-offset, or lat, lon and utc_offset in "
                             "the settings file)");
  }
  // Exactly one source is allowed for each mixing height: both is an error, as is neither.
  // mixingHeight relies on this.
  const auto mixing = [&](Quantity q, const std::vector<double>& setting, const char* kind, const char* key) {
    if (header[q] && !setting.empty())
      throw MetError(columnPlace(place, header[q]->number, header[q]->name) + "the " + kind +
                     " mixing height is given by this column and by the setting " + key + ": give one");
    if (!header[q] && setting.empty())
      throw MetError(place + ": no column gives the " + kind + " mixing height (" + key + "), nor does a setting");
  };
  mixing(Quantity::MixingRural, settings.ruralMixing, "rural", "mixing_height_rural_m");
  mixing(Quantity::MixingUrban, settings.urbanMixing, "urban", "mixing_height_urban_m");
}

// The hour must follow the one before it; a short gap may be filled.
void addInSequence(MetHours& out, MetFileHour hour, const MetSettings& settings, const std::string& where) {
  if (out.hours.empty()) {
    out.hours.push_back(hour);
    return;
  }
  const MetFileHour& last = out.hours.back();
  const std::string now = timeText(hour.time), before = timeText(last.time);
  // This comes before the step is worked out, because hours of the year can only be subtracted
  // within one year.
  if (hour.time.year != last.time.year) {
    // A file that starts at 1 January T00:00 starts with the last hour of the year before.
    const bool startsAtMidnight = out.hours.size() == 1 && last.time.month == 12 && last.time.day == 31;
    throw MetError(where + now + " is in " + std::to_string(hour.time.year) + ", the hours before it in " +
                   std::to_string(last.time.year) + ": one met data file holds one year" +
                   (startsAtMidnight ? " (the first line's 00:00 ends 31 December: the times are of the hour's end)"
                                     : ""));
  }
  // Consecutive hours give a step of 1. From hour 5 to hour 8 of a day it is 3, so 2 hours are
  // missing; they are filled if fillGaps is at least 2 and refused otherwise.
  const int step = hourOfYear(hour.time) - hourOfYear(last.time);
  if (step == 0)
    throw MetError(where + "the hour ending " + now + " is given twice (first at line " + std::to_string(last.line) + ")");
  if (step < 0) throw MetError(where + now + " comes after " + before + ": the hours must run in order");
  const int missing = step - 1;
  if (missing > settings.fillGaps) {
    const std::string first = timeText(nextHour(last.time));
    std::string message = where + (missing == 1 ? "the hour ending " + first + " is missing"
                                                : std::to_string(missing) + " hours are missing, from the hour ending " +
                                                      first + " on");
    message += " (the hour before is " + before + "); --fill-gaps " + std::to_string(missing) +
               " would carry the hour before forward";
    throw MetError(message);
  }
  if (missing > 0) {
    FilledGap gap{hour.line, nextHour(last.time), {}, missing};
    // A copy is needed: last refers into out.hours, and the push_back calls below may move the
    // vector's storage and leave it dangling.
    MetFileHour carried = last;
    // A line number of 0 tells a filled hour from one read from the file; apart from line and time
    // it repeats the hour before the gap.
    carried.line = 0;
    for (int i = 0; i < missing; ++i) {
      carried.time = nextHour(carried.time);
      out.hours.push_back(carried);
    }
    // After the loop, carried holds the last hour filled in, which closes the gap's range.
    gap.last = carried.time;
    out.gaps.push_back(gap);
  }
  out.hours.push_back(hour);
}

}  // namespace

MetHours readObservations(const std::string& text, const std::string& fileName, const MetSettings& settings) {
  std::vector<CsvRecord> records;
  try {
    records = readCsvRecords(text);
  } catch (const CsvError& e) {
    // The CSV reader knows only line and column, so the file name is added here and the fault
    // passed on as a MetError like the others.
    throw MetError(linePlace(fileName, e.line) + ": column " + std::to_string(e.column) + ": " + e.what());
  }
  if (records.empty()) throw MetError(fileName + ": the file is empty (it needs a header line naming its columns)");
  const std::string headerPlace = linePlace(fileName, records[0].line);
  const ObservationHeader header = readObservationHeader(records[0].cells, headerPlace);
  // Must run before the first hour is converted, since the conversion reads settings and columns
  // without testing for them again.
  checkSources(header, settings, headerPlace);

  MetHours out;
  out.ignoredColumns = header.ignored;
  for (std::size_t r = 1; r < records.size(); ++r) {
    const CsvRecord& record = records[r];
    // Every row must have as many cells as the header, so that a column's position means the same
    // cell in each row.
    if (static_cast<int>(record.cells.size()) != header.cells)
      throw MetError(linePlace(fileName, record.line) + ": " + std::to_string(record.cells.size()) +
                     " cells where the header names " + std::to_string(header.cells));
    const ObservationLine line(record, header, fileName);
    MetFileHour hour = hourOfLine(line, header, settings, record.line);
    addInSequence(out, hour, settings, line.where(header[Quantity::Time] ? Quantity::Time : Quantity::Date));
  }
  // A file with only a header passes the loop without a fault and is refused here, so a returned
  // result holds at least one hour.
  if (out.hours.empty()) throw MetError(fileName + ": the file has a header but no hours");
  return out;
}
