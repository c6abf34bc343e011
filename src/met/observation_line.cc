/*
 * Reads single cells of one observations line and turns them into checked numbers. The calls build
 * on one another: fileValue and whole start from number, which starts from text, so a blank cell
 * is refused whichever is called. A quantity may be asked for only if the header has its column,
 * because the column is taken without a test.
 */
#include "met/observation_line.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "format/decimal_number.h"
#include "met/error_place.h"

namespace {

// A number as the messages show it: no trailing zeros.
std::string shown(double value, int decimals) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string s = text;
  // Only text with a point is trimmed, or 300 would become 3. 12.50 becomes 12.5, and 300.00 loses
  // its zeros and then its point.
  if (s.find('.') != std::string::npos) {
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
  }
  return s;
}

}  // namespace

double written(double value, int decimals) {
  double read = 0;
  leadingNumber(fixedPointText(value, decimals), read);
  return read;
}

// The record and the header are held by reference and must outlive this object.
ObservationLine::ObservationLine(const CsvRecord& record, const ObservationHeader& header, const std::string& fileName)
    : record_(record), header_(header), place_(linePlace(fileName, record.line)) {}

std::string ObservationLine::where(const ObservationColumn& c) const { return columnPlace(place_, c.number, c.name); }

std::string ObservationLine::where(Quantity q) const { return where(*header_[q]); }

const std::string& ObservationLine::text(Quantity q) const {
  const ObservationColumn& c = *header_[q];
  // Column numbers start at 1 and cells at 0. The record must have at least as many cells as this
  // column's number, since the index is not tested.
  const std::string& cell = record_.cells[c.number - 1];
  if (cell.empty()) throw MetError(where(c) + "the cell is blank: every hour needs a value");
  return cell;
}

double ObservationLine::number(Quantity q) const {
  const std::string& cell = text(q);
  double value = 0;
  // from_chars does not take a leading +, so it is stepped over. Reading cell[0] is allowed
  // because text() has refused an empty cell.
  const char* begin = cell.data() + (cell[0] == '+' ? 1 : 0);
  const auto [end, ec] = std::from_chars(begin, cell.data() + cell.size(), value);
  if (ec != std::errc() || end != cell.data() + cell.size() || !std::isfinite(value))
    throw MetError(where(q) + "\"" + cell + "\" is not a number");
  return value;
}

int ObservationLine::whole(Quantity q, int low, int high) const {
  const double value = number(q);
  // The range is tested before the cast, so the value fits an int. 7.0 passes as 7.
  if (value != std::floor(value) || value < low || value > high)
    throw MetError(where(q) + "\"" + text(q) + "\" is not a whole number from " + std::to_string(low) + " to " +
                   std::to_string(high));
  return static_cast<int>(value);
}

double ObservationLine::fileValue(Quantity q, int decimals, double low, double high, const char* fileUnit,
                                  bool aboveLow) const {
  const ObservationColumn& c = *header_[q];
  const double cell = number(q);
  // Rounded before the range is tested, so the limits apply to what the file will hold. With one
  // decimal and a high limit of 100, a cell of 100.04 passes as 100.0 and 100.06 is refused as
  // 100.1.
  const double value = written(cell * c.scale + c.offset, decimals);
  if (value < low || (aboveLow && value == low) || value > high) {
    std::string message = where(c) + text(q) + " " + c.unit;
    // The converted value is added only where it can differ from the cell by more than rounding,
    // as in "50 degrees F (283.15 K)" with two decimals.
    if (c.scale != 1.0 || c.offset != 0.0) message += std::string(" (") + shown(value, decimals) + " " + fileUnit + ")";
    message += std::string(" is outside the met data file's range, ") + (aboveLow ? "above " : "") + shown(low, 2) +
               " to " + shown(high, 2) + " " + fileUnit;
    throw MetError(message);
  }
  return value;
}
