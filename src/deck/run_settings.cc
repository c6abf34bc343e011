/*
 * Turns the JSON run settings into a checked RunSettings value. Small readers each take one kind
 * of value, apply its fallback and refuse a bad one through FeatureProperties::fail, which they
 * rely on not to return. readRunSettings calls them in an order that matters in places: the job
 * title is the fallback for the run title, and the met file's path must be known before the file
 * names are read. At the end it lists in words the defaults it took.
 */
#include "deck/run_settings.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "deck/deck_error.h"
#include "deck/feature_properties.h"

using nlohmann::json;

namespace {

constexpr std::size_t kTitleLength = 60;
constexpr std::size_t kFileNameLength = 80;

// The trailing %c catches text after the day: "2024-03-15" converts three items and passes, while
// "2024-03-15x" converts four and is refused. Leading zeros are not required, so "2024-3-5" passes
// too.
DeckDate readDate(const FeatureProperties& p, const std::string& key) {
  const std::string text = p.text(key);
  DeckDate d;
  char extra = 0;
  if (std::sscanf(text.c_str(), "%d-%d-%d%c", &d.year, &d.month, &d.day, &extra) != 3 || d.year < 1 ||
      d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31)
    p.fail(key, "must be a date YYYY-MM-DD: \"" + text + "\"");
  return d;
}

// A title that is too long is refused rather than cut, and the fallback goes through the same
// check.
std::string readTitle(const FeatureProperties& p, const std::string& key, const std::string& fallback) {
  const std::string title = p.optionalText(key).value_or(fallback);
  if (title.size() > kTitleLength)
    p.fail(key, "holds " + std::to_string(title.size()) + " characters; the deck's titles hold 60");
  return title;
}

// Compares without regard to case, so first and second must be passed in lower case. The fallback
// is returned only when the key has no value; a value that matches neither choice is an error,
// quoted as it was written.
char readChoice(const FeatureProperties& p, const std::string& key, const std::string& first, char firstCode,
                const std::string& second, char secondCode, char fallback) {
  const auto value = p.optionalText(key);
  if (!value) return fallback;
  std::string lower = *value;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == first) return firstCode;
  if (lower == second) return secondCode;
  p.fail(key, "must be \"" + first + "\" or \"" + second + "\": \"" + *value + "\"");
}

// The result holds either one value for all hours or exactly 24, so its size tells the two cases
// apart. An array of any other length is refused, even one of a single number.
std::vector<double> readBackground(const FeatureProperties& p, const json& settings) {
  if (!p.has("background")) return {0.0};
  const json& value = settings["background"];
  if (value.is_number()) return {value.get<double>()};
  if (value.is_array() && value.size() == 24 &&
      std::all_of(value.begin(), value.end(), [](const json& v) { return v.is_number(); }))
    return value.get<std::vector<double>>();
  p.fail("background", "must be a number or 24 numbers, one per hour: " + value.dump());
}

// The key must be present, which the caller checks first: operator[] on a const json object must
// not be given a missing key. Element 0 of the result is Monday.
std::array<int, 7> readWeekdayPatterns(const FeatureProperties& p, const json& settings) {
  const json& value = settings["weekday_patterns"];
  std::array<int, 7> patterns{};
  if (!value.is_array() || value.size() != 7) p.fail("weekday_patterns", "must be 7 pattern numbers, Monday first");
  for (int d = 0; d < 7; ++d) {
    if (!value[d].is_number_integer() || value[d].get<int>() < 1)
      p.fail("weekday_patterns", "must be 7 pattern numbers of 1 or more, Monday first: " + value.dump());
    patterns[d] = value[d].get<int>();
  }
  return patterns;
}

// The fallback is checked like a given name. A fallback built from the settings' "name", such as
// "a/b.inp", is therefore refused under the key it was meant for.
std::string readFileName(const FeatureProperties& files, const std::string& key, const std::string& fallback) {
  const std::string name = files.optionalText(key).value_or(fallback);
  if (name.empty() || name.size() > kFileNameLength || name.find_first_of("/\\'\"") != std::string::npos)
    files.fail(key, "must be a plain file name of 1 to 80 characters, without a folder or quotes: \"" + name + "\"");
  return name;
}

DeckFileNames readFileNames(const json& settings, const std::string& place, const std::string& metName) {
  // With "name" set to "bridge" the fallbacks are bridge.inp, bridge.out, bridge.lnk and
  // bridge.csv; without a text there, the base is "site". The message, work and met files do not
  // use it.
  const std::string base = settings.contains("name") && settings["name"].is_string()
                               ? settings["name"].get<std::string>()
                               : std::string("site");
  const json files = settings.contains("files") ? settings["files"] : json::object();
  const FeatureProperties p(files, place + ": files");
  if (!files.is_object()) throw DeckError(place + ": \"files\" must be an object of file names");
  DeckFileNames names;
  names.message = readFileName(p, "message", "message.out");
  names.input = readFileName(p, "input", base + ".inp");
  names.met = readFileName(p, "met", metName);
  names.work1 = readFileName(p, "work1", "work1.tmp");
  names.work2 = readFileName(p, "work2", "work2.tmp");
  names.output = readFileName(p, "output", base + ".out");
  names.links = readFileName(p, "links", base + ".lnk");
  names.csv = readFileName(p, "csv", base + ".csv");
  return names;
}

}  // namespace

RunSettings readRunSettings(const json& settings, const std::string& place, const std::filesystem::path& baseDir) {
  if (!settings.is_object()) throw DeckError(place + ": the run settings must be a JSON object");
  const FeatureProperties p(settings, place);
  RunSettings s;
  s.jobTitle = readTitle(p, "job_title", "");
  // A missing title and an empty one end here alike, since the fallback is the empty string.
  if (s.jobTitle.empty()) p.fail("job_title", "is missing");
  s.runTitle = readTitle(p, "run_title", s.jobTitle);
  // The fallback 0 is no valid code; it marks the pollutant as not given, because this choice has
  // no default.
  s.mode = readChoice(p, "pollutant", "co", 'C', "pm", 'P', 0);
  if (!s.mode) p.fail("pollutant", "is missing (\"CO\" or \"PM\")");
  s.molecularWeight = p.optionalNumber("molecular_weight");
  s.start = readDate(p, "start");
  s.end = readDate(p, "end");
  s.metFile = p.text("met_file");
  if (s.metFile.is_relative()) s.metFile = baseDir / s.metFile;
  // Any one of the four keys makes the code read all four, so the array is never filled in part.
  // With none of them, stations stays empty.
  if (p.has("surface_station") || p.has("surface_year") || p.has("upper_air_station") || p.has("upper_air_year"))
    s.stations = std::array<int, 4>{p.wholeNumber("surface_station"), p.wholeNumber("surface_year"),
                                    p.wholeNumber("upper_air_station"), p.wholeNumber("upper_air_year")};
  s.Z0 = p.number("z0");
  // Written as a negated comparison, so that a NaN would fail it as well.
  if (!(s.Z0 > 0)) p.fail("z0", "must be greater than 0 (centimetres)");
  s.ATIM = p.optionalNumber("atim").value_or(60.0);
  if (!(s.ATIM > 0)) p.fail("atim", "must be greater than 0 (minutes)");
  s.VS = p.optionalNumber("vs").value_or(0.0);
  s.VD = p.optionalNumber("vd").value_or(0.0);
  s.background = readBackground(p, settings);
  s.includeBackground = p.flag("include_background", true);
  s.ruralUrban = readChoice(p, "mixing", "urban", 'U', "rural", 'R', 'U');
  s.linkContributions = p.flag("link_contributions", false);
  if (p.has("weekday_patterns")) {
    s.weekdayPatterns = readWeekdayPatterns(p, settings);
    s.weekdayPatternsGiven = true;
  }
  // The met file's own name without its folder is the fallback for "met": a met_file of
  // "data/a.met" gives "a.met".
  s.files = readFileNames(settings, place, s.metFile.filename().string());
  // These words repeat by hand the fallbacks used above, so a changed fallback must be changed
  // here too. Other optional keys, such as molecular_weight and weekday_patterns, are not listed
  // and leave no line.
  const std::pair<const char*, const char*> defaults[] = {
      {"mixing", "mixing: \"urban\" (the urban mixing heights; stability classes E and F are used as D)"},
      {"atim", "atim: 60 (minutes)"},
      {"vs", "vs: 0 (cm/s; no settling)"},
      {"vd", "vd: 0 (cm/s; no deposition)"},
      {"background", "background: 0"},
      {"include_background", "include_background: true"},
      {"link_contributions", "link_contributions: false"},
      {"run_title", "run_title: the job title"},
  };
  for (const auto& [key, words] : defaults)
    if (!p.has(key)) s.defaultsApplied.emplace_back(words);
  return s;
}
