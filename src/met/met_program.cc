/*
 * Turns the command line into a written met data file and an exit status. Control runs from the
 * arguments through the settings, the observations and the header to the finished text, and only
 * then is the output opened. Two kinds of exception carry faults up to the one place that reports
 * them: UsageError ends in status 2, MetError in status 1. Settings given as options travel as
 * plain key and value pairs, and are judged only once the settings file has been read.
 */
#include "met/met_program.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>

#include "met/met_error.h"
#include "met/met_file_writer.h"
#include "met/met_hours.h"
#include "met/met_settings.h"
#include "met/met_summary.h"
#include "tables/text_file.h"

namespace {

constexpr const char* kUsage =
    "Usage: tarnwick-met [OPTIONS] -o FILE.met OBSERVATIONS.csv\n"
    "\n"
    "Writes tarnwick's met data file from a CSV file of hourly observations whose\n"
    "columns are named with their units: time (or date and hour), wind_from_deg or\n"
    "wind_toward_deg, wind_speed_ms|_kt|_mph, temperature_c|_k|_f, and stability or\n"
    "cloud_tenths|cloud_oktas with ceiling_ft|ceiling_m; mixing_height_rural_m and\n"
    "mixing_height_urban_m as columns or settings.\n"
    "\n"
    "  -o, --output FILE              the met data file to write\n"
    "  -s, --settings FILE            settings as key = value lines (keys as below, - as _)\n"
    "      --surface-station N        the header's surface station number\n"
    "      --surface-year Y           its year (default: the observations' year)\n"
    "      --upper-air-station N      the header's upper-air station number\n"
    "      --upper-air-year Y         its year (default: the observations' year)\n"
    "      --lat DEG --lon DEG        the site (north and east positive), for Turner's method\n"
    "      --utc-offset HOURS         local standard time minus UTC (for example -5)\n"
    "      --mixing-height-rural-m H  one height, or 24 by hour ending (commas between)\n"
    "      --mixing-height-urban-m H  the same for the urban mixing height\n"
    "      --fill-gaps N              fill runs of at most N missing hours with the hour before\n"
    "  -h, --help                     this text\n"
    "      --version                  the version\n";

// Kept apart from MetError so that the catch for it can add the hint about --help and return 2.
struct UsageError {
  std::string text;
};

struct Options {
  std::string input, output, settingsFile;
  std::vector<std::pair<std::string, std::string>> settings;  // key (with _), value
};

Options parseOptions(const std::vector<std::string>& args) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the argument after the current one and moves `i` past it, so that the loop does not
    // read it again. It is taken whatever it looks like, which lets --lon -75.5 give a negative
    // number. `arg` still refers to the option itself after `i` has moved.
    const auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) throw UsageError{"option " + arg + " needs a value"};
      return args[++i];
    };
    if (arg == "-o" || arg == "--output") {
      o.output = value();
    } else if (arg == "-s" || arg == "--settings") {
      o.settingsFile = value();
    } else if (arg.rfind("--", 0) == 0) {
      // --fill-gaps 3 is stored as fill_gaps and 3, the spelling the settings file uses. --output
      // and --settings have to be tested before this branch, or they would be stored as settings
      // too.
      std::string key = arg.substr(2);
      std::replace(key.begin(), key.end(), '-', '_');
      o.settings.emplace_back(key, value());
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone - is too short to come here and is taken as a file name.
      throw UsageError{"unknown option " + arg};
    } else if (o.input.empty()) {
      o.input = arg;
    } else {
      throw UsageError{"one observations file only: '" + arg + "'"};
    }
  }
  if (o.input.empty()) throw UsageError{"no observations file given"};
  if (o.output.empty()) throw UsageError{"no met data file to write given (-o FILE)"};
  return o;
}

std::string readText(const std::string& path, const std::string& what) {
  TextFile file = readTextFile(path, what);
  if (!file.fault.empty()) throw MetError(file.fault);
  // A member of a local object is not moved on return by itself; without std::move the whole text
  // would be copied.
  return std::move(file.text);
}

MetSettings readSettings(const Options& o) {
  MetSettings settings;
  // The file comes first, so an option on the command line replaces the file's value for the same
  // key. Among repeated options the last one stands.
  if (!o.settingsFile.empty()) readSettingsFile(readText(o.settingsFile, "settings file"), o.settingsFile, settings);
  for (const auto& [key, value] : o.settings) {
    std::string option = "--" + key;
    std::replace(option.begin(), option.end(), '_', '-');
    if (!applySetting(key, value, "option " + option, settings)) throw UsageError{"unknown option " + option};
  }
  return settings;
}

// The header's four numbers; the years default to the observations' year.
std::array<long, 4> headerOf(const MetSettings& s, const MetHours& met) {
  if (!s.surfaceStation || !s.upperAirStation)
    throw MetError("the header needs the surface and upper-air station numbers: give --surface-station and "
                   "--upper-air-station (or surface_station and upper_air_station in the settings file)");
  // Needs at least one hour, as front() of an empty vector is undefined. With hours starting in
  // 1990 and only surface_year set to 1989, the header holds 1989 for the surface and 1990 for the
  // upper air.
  const long year = met.hours.front().time.year;
  return {*s.surfaceStation, s.surfaceYear.value_or(year), *s.upperAirStation, s.upperAirYear.value_or(year)};
}

int writeMetFile(const Options& o, std::ostream& out, std::ostream& err) {
  const MetSettings settings = readSettings(o);
  const MetHours met = readObservations(readText(o.input, "observations file"), o.input, settings);
  const std::array<long, 4> header = headerOf(settings, met);
  const std::string text = metFileText(header, met.hours);
  // Opening empties a file that is already there, so the reading, the header and the formatting
  // all come before it: a refusal there leaves the old file as it was. Binary mode keeps the line
  // ends as the text has them.
  std::ofstream file(o.output, std::ios::binary);
  if (!file) throw MetError("cannot write the met data file " + o.output);
  file << text;
  // Writes are buffered, so a full disk may show only when the buffer is flushed. Closing here
  // brings that out in time for the check below; the destructor would close without telling
  // anyone.
  file.close();
  if (!file) throw MetError("cannot write the met data file " + o.output);
  for (const FilledGap& g : met.gaps)
    err << "tarnwick-met: " << o.input << ":" << g.lineAfter << ": filled " << g.hours << " missing hour"
        << (g.hours == 1 ? "" : "s") << ", ending " << timeText(g.first) << " to " << timeText(g.last)
        << ", with the hour before\n";
  writeMetSummary(out, o.output, header, met);
  return 0;
}

}  // namespace

int runMetProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Answered before parsing, which would take --help for a setting that lacks its value and -h for
  // an unknown option.
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    out << kUsage;
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    out << "tarnwick-met " << TARNWICK_VERSION << "\n";
    return 0;
  }
  try {
    const Options options = parseOptions(args);
    return writeMetFile(options, out, err);
  } catch (const UsageError& e) {
    err << "tarnwick-met: " << e.text << " (try --help)\n";
    return 2;
  } catch (const MetError& e) {
    err << "tarnwick-met: " << e.what() << "\n";
    return 1;
  }
}
