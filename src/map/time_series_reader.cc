/*
 * Reads an hourly CSV series from a stream into receptor names and hours. Lines before the name
 * line are skipped; the name line fixes how many totals every later line must hold, so it has to
 * come first. Each hour line is split into fields, then turned into five date numbers and one
 * total per receptor. The first fault ends the reading with a MapError, so a table is returned
 * whole or not at all.
 */
#include "map/time_series_reader.h"

#include <cmath>
#include <limits>

#include "format/decimal_number.h"

namespace {

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \r") - first + 1);
}

[[noreturn]] void fail(const std::string& fileName, int lineNumber, const std::string& what) {
  throw MapError(fileName + ", line " + std::to_string(lineNumber) + ": " + what);
}

// A number field of an hour line; asterisks (a value too wide for its
// field) give NaN.
double numberField(const std::string& field, const std::string& fileName, int lineNumber) {
  const std::string text = trimmed(field);
  // An empty field also holds nothing but asterisks in this test, hence the check for emptiness
  // first; it is refused below as not a number.
  if (!text.empty() && text.find_first_not_of('*') == std::string::npos)
    return std::numeric_limits<double>::quiet_NaN();
  double value = 0;
  // The number must take up the whole field: "12x" stops after two of three characters and is
  // refused.
  if (text.empty() || leadingNumber(text, value) != text.size() || !std::isfinite(value))
    fail(fileName, lineNumber, "\"" + text + "\" is not a number");
  return value;
}

SeriesHour hourLine(const std::vector<std::string>& fields, size_t receptors, const std::string& fileName,
                    int lineNumber) {
  // Five date fields stand before the totals, so 3 receptors need exactly 8 fields; fields[r + 5]
  // below relies on this.
  if (fields.size() != receptors + 5)
    fail(fileName, lineNumber,
         "expected " + std::to_string(receptors + 5) + " fields, found " + std::to_string(fields.size()));
  SeriesHour hour;
  int* dateFields[] = {&hour.year, &hour.month, &hour.day, &hour.hour, &hour.julianDay};
  for (int i = 0; i < 5; ++i) {
    const double value = numberField(fields[i], fileName, lineNumber);
    // NaN is accepted for a total but not here, since converting it to int is undefined.
    if (std::isnan(value)) fail(fileName, lineNumber, "the date holds asterisks");
    *dateFields[i] = static_cast<int>(value);
  }
  for (size_t r = 0; r < receptors; ++r) hour.totals.push_back(numberField(fields[r + 5], fileName, lineNumber));
  return hour;
}

}  // namespace

std::vector<std::string> splitCsvLine(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // This test must come before the plain quote's: in "a""b" the middle pair adds one quote and
    // skips the second, giving a"b, instead of closing and reopening the quoted part.
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else if (c != '\r' || quoted) {
      // A carriage return outside quotes is dropped, so CRLF files give the same last field as LF
      // files.
      fields.back() += c;
    }
  }
  return fields;
}

TimeSeriesTable readTimeSeries(std::istream& in, const std::string& fileName) {
  TimeSeriesTable table;
  std::string line;
  int lineNumber = 0;
  bool named = false;
  while (std::getline(in, line)) {
    ++lineNumber;
    // The run ends every line; a last line without its end is a file cut short.
    if (in.eof() && !line.empty()) fail(fileName, lineNumber, "the line has no line end (the file was cut short)");
    if (!named) {
      // The prefix holds four commas, so the split gives at least five fields and begin() + 5
      // below stays within them.
      if (line.rfind("YYYY,MM,DD,HH,JDY", 0) != 0) continue;
      const auto fields = splitCsvLine(line);
      table.names.assign(fields.begin() + 5, fields.end());
      named = true;
    } else if (!trimmed(line).empty()) {
      table.hours.push_back(hourLine(splitCsvLine(line), table.names.size(), fileName, lineNumber));
    }
  }
  if (!named) throw MapError(fileName + ": no name line (YYYY,MM,DD,HH,JDY,...) was found");
  return table;
}
