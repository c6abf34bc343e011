/*
 * Turns settings written as text into checked values in MetSettings. The settings file is split
 * into keys and values here, and each pair goes through applySetting, which the command line's
 * options can use as well, so both obey the same ranges. The helpers each take the place and the
 * key only to build their messages, and throw MetError on a bad value. An unknown key is instead
 * returned as false, which leaves the wording of that fault to the caller.
 */
#include "met/met_settings.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "met/error_place.h"

namespace {

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The whole text has to be used up, so 12x is refused, and so are blanks around the number.
// from_chars takes no leading + and does not depend on the locale. It does read inf and nan, hence
// the isfinite test.
double number(const std::string& text, const std::string& place, const std::string& key) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    throw MetError(place + ": " + key + " must be a number, not \"" + text + "\"");
  return value;
}

// Read as a double first, so 1e3 passes as 1000 while 2.5 is refused. The limit of 1e9 keeps the
// cast within a 32-bit long.
long whole(const std::string& text, const std::string& place, const std::string& key) {
  const double value = number(text, place, key);
  if (value != std::floor(value) || std::fabs(value) > 1e9)
    throw MetError(place + ": " + key + " must be a whole number, not \"" + text + "\"");
  return static_cast<long>(value);
}

// Both limits are allowed. A NaN would pass these comparisons, but number() has already refused
// it.
double within(double value, double low, double high, const std::string& place, const std::string& key) {
  if (value < low || value > high) {
    std::ostringstream text;
    text << place << ": " << key << " must be from " << low << " to " << high;
    throw MetError(text.str());
  }
  return value;
}

// One mixing height for every hour, or 24 by hour ending, separated by
// commas or blanks; each above 0.01 m, as the engine accepts.
std::vector<double> mixingHeights(const std::string& text, const std::string& place, const std::string& key) {
  // Commas become blanks, so "800, 900" and "800 900" read alike. A thousands comma therefore
  // splits a number: "1,200" gives the two heights 1 and 200, and is refused for their count.
  std::string spaced = text;
  for (char& c : spaced)
    if (c == ',') c = ' ';
  std::istringstream in(spaced);
  std::vector<double> heights;
  std::string item;
  while (in >> item) {
    const double h = number(item, place, key);
    if (!(h > 0.01) || h > 99999.9) throw MetError(place + ": " + key + " " + item + " is not above 0.01 m and at most 99999.9 m");
    heights.push_back(h);
  }
  if (heights.size() != 1 && heights.size() != 24)
    throw MetError(place + ": " + key + " needs one height, or 24 (one for each hour ending 1 to 24), not " +
                   std::to_string(heights.size()));
  // A single height stays a vector of one; whoever uses it must tell size 1 from size 24, where
  // index 0 is the hour ending 1.
  return heights;
}

}  // namespace

// The value is checked before it is assigned, so a throw leaves the earlier setting in place.
// Setting a key again replaces its value, and a list of heights is replaced as a whole.
bool applySetting(const std::string& key, const std::string& value, const std::string& place, MetSettings& s) {
  if (key == "surface_station") s.surfaceStation = whole(value, place, key);
  else if (key == "surface_year") s.surfaceYear = whole(value, place, key);
  else if (key == "upper_air_station") s.upperAirStation = whole(value, place, key);
  else if (key == "upper_air_year") s.upperAirYear = whole(value, place, key);
  else if (key == "lat") s.latitude = within(number(value, place, key), -90, 90, place, key);
  else if (key == "lon") s.longitude = within(number(value, place, key), -180, 180, place, key);
  else if (key == "utc_offset") s.utcOffset = within(number(value, place, key), -14, 14, place, key);
  else if (key == "mixing_height_rural_m") s.ruralMixing = mixingHeights(value, place, key);
  else if (key == "mixing_height_urban_m") s.urbanMixing = mixingHeights(value, place, key);
  else if (key == "fill_gaps") s.fillGaps = static_cast<int>(within(whole(value, place, key), 0, 8784, place, key));
  else return false;
  return true;
}

void readSettingsFile(const std::string& text, const std::string& fileName, MetSettings& settings) {
  // Lines may end with LF, CRLF or CR, and the file may start with a byte order mark.
  std::string lines = text.rfind("\xEF\xBB\xBF", 0) == 0 ? text.substr(3) : text;
  // In CRLF the CR is dropped and the LF kept; a lone CR becomes LF. Both count as one line end,
  // so the line numbers in messages stay right.
  for (std::size_t at = 0; (at = lines.find('\r', at)) != std::string::npos;) {
    if (at + 1 < lines.size() && lines[at + 1] == '\n')
      lines.erase(at, 1);
    else
      lines[at] = '\n';
  }
  std::istringstream in(lines);
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    // Counted before blank lines and comments are passed over, so that messages give the line as
    // an editor shows it.
    ++lineNumber;
    const std::string content = trimmed(line);
    if (content.empty() || content[0] == '#') continue;
    const std::string place = linePlace(fileName, lineNumber);
    // Only the first = divides the line. A # counts as a comment only at the start, so "lat = 40 #
    // site" is refused as not a number.
    const std::size_t equals = content.find('=');
    if (equals == std::string::npos) throw MetError(place + ": a setting is written key = value");
    const std::string key = trimmed(content.substr(0, equals));
    if (!applySetting(key, trimmed(content.substr(equals + 1)), place, settings))
      throw MetError(place + ": unknown setting '" + key + "'");
  }
}
