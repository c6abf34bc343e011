/*
 * Takes the command line from its arguments to an exit status. The arguments become an Options
 * value, the settings file and the command-line overrides merge into one JSON object, and the site
 * file, met file and tables are read into a DeckInputs. buildDeck turns that into a Deck, and only
 * then does writeDeckFolder touch the output folder. Helpers report trouble by throwing:
 * UsageError for the command line and DeckError for the user's files, which runDeckProgram turns
 * into status 2 and 1.
 */
#include "deck/deck_program.h"

#include <algorithm>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "core/file_identity.h"
#include "deck/deck_builder.h"
#include "deck/deck_error.h"
#include "deck/deck_writer.h"
#include "deck/site_file.h"
#include "tables/text_file.h"

using nlohmann::json;

namespace {

// Printed for --help alone; a usage error prints one line that points to it. The --KEY names it
// mentions must stay in the two sets below, or parseOptions refuses them.
constexpr const char* kUsage =
    "Usage: tarnwick-deck [OPTIONS] SITE.geojson\n"
    "\n"
    "Writes a tarnwick deck (tarnk.ctl, the main input file, a copy of the met file and\n"
    "tarnwick-deck.json) from a GeoJSON site file of roads (LineString, MultiLineString)\n"
    "and receptors (Point), run settings and optional hourly tables.\n"
    "\n"
    "  -o, --output DIR     the deck folder to write (default: deck)\n"
    "  -s, --settings FILE  run settings (JSON)\n"
    "      --traffic FILE   hourly traffic table (CSV: link,pattern,hour,vph,ef or\n"
    "                       link,pattern,hour,factor)\n"
    "      --signals FILE   hourly signal table of the queue roads (CSV)\n"
    "      --crs CRS        CRS of the site file's coordinates (EPSG:nnnn); overrides\n"
    "                       its \"crs\" member; \"local\" for metres drawn from a plan\n"
    "      --KEY VALUE      any run setting, overriding the settings file (for example\n"
    "                       --job-title TEXT, --pollutant CO, --start 2024-01-15,\n"
    "                       --met-file FILE, --z0 108)\n"
    "  -h, --help           this text\n"
    "      --version        the version\n";

// Settings that are texts; the others are read as JSON values (numbers, true, false, lists).
const std::set<std::string> kTextSettings = {"job_title", "run_title", "pollutant", "start",
                                             "end",       "met_file",  "mixing",    "name"};
// Keys are spelt with underscores because parseOptions has already replaced the dashes when it
// looks them up. A setting in neither set cannot be given on the command line.
const std::set<std::string> kOtherSettings = {"molecular_weight", "surface_station", "surface_year",
                                              "upper_air_station", "upper_air_year", "z0",
                                              "atim",             "vs",              "vd",
                                              "background",       "include_background", "link_contributions",
                                              "weekday_patterns"};

// An empty text means that the option was not given. The overrides hold the --KEY settings under
// their underscore names until readSettings lays them over the settings file.
struct Options {
  std::string site, output = "deck", settings, traffic, signals, crs;
  json overrides = json::object();
};

// Kept apart from DeckError so that a mistake in the command line ends with status 2 rather than
// 1.
struct UsageError {
  std::string text;
};

// One pass from left to right: options may stand before or after the site file, and a repeated
// option keeps its last value. A second site file is refused rather than replacing the first.
Options parseOptions(const std::vector<std::string>& args) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Advancing i here makes the loop skip the value. The next argument is taken whatever it looks
    // like, so a value that starts with a dash, such as a negative number, is not mistaken for an
    // option.
    const auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) throw UsageError{"option " + arg + " needs a value"};
      return args[++i];
    };
    if (arg == "-o" || arg == "--output") {
      o.output = value();
    } else if (arg == "-s" || arg == "--settings") {
      o.settings = value();
    } else if (arg == "--traffic") {
      o.traffic = value();
    } else if (arg == "--signals") {
      o.signals = value();
    } else if (arg == "--crs") {
      o.crs = value();
    } else if (arg.rfind("--", 0) == 0) {
      // For example --job-title becomes job_title; --job_title finds the same key.
      std::string key = arg.substr(2);
      std::replace(key.begin(), key.end(), '-', '_');
      if (kTextSettings.count(key)) {
        o.overrides[key] = value();
      } else if (kOtherSettings.count(key)) {
        const std::string text = value();
        // Parsing without exceptions lets a value that is not JSON fall back to a text: 108
        // becomes a number, while abc stays the text "abc" and is not refused at this point.
        const json parsed = json::parse(text, nullptr, false);
        o.overrides[key] = parsed.is_discarded() ? json(text) : parsed;
      } else {
        throw UsageError{"unknown option " + arg};
      }
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone "-" does not get here: it is taken as the site file's name.
      throw UsageError{"unknown option " + arg};
    } else if (o.site.empty()) {
      o.site = arg;
    } else {
      throw UsageError{"one site file only: '" + arg + "'"};
    }
  }
  if (o.site.empty()) throw UsageError{"no site file given"};
  return o;
}

// Turns the fault text that readTextFile hands back into a DeckError, so callers can use the
// result without a check.
std::string readText(const std::string& path, const std::string& what) {
  TextFile file = readTextFile(path, what);
  if (!file.fault.empty()) throw DeckError(file.fault);
  return std::move(file.text);
}

// The four station items of the met file's first record.
std::array<int, 4> metHeaderStations(const std::string& metText, const std::string& metName) {
  // Without a line break find gives npos and the whole text counts as the first line. Commas
  // become spaces so that both separators read alike, and anything after the fourth number is
  // ignored.
  std::string first = metText.substr(0, metText.find('\n'));
  std::replace(first.begin(), first.end(), ',', ' ');
  std::istringstream in(first);
  std::array<int, 4> stations{};
  for (int& s : stations)
    if (!(in >> s))
      throw DeckError(metName + ": the first line must hold the surface station, its year, the upper-air station "
                      "and its year (or give them in the run settings)");
  return stations;
}

// Without a settings file the result starts as an empty object, so a run can be described by
// overrides alone.
json readSettings(const Options& o) {
  json settings = json::object();
  if (!o.settings.empty()) {
    settings = parseJsonText(readText(o.settings, "settings file"), o.settings);
    if (!settings.is_object()) throw DeckError(o.settings + ": the run settings must be a JSON object");
    // A met file named in the settings file is found beside it.
    if (settings.contains("met_file") && settings["met_file"].is_string()) {
      // For example met/a.txt named in runs/day.json becomes runs/met/a.txt. An absolute path is
      // kept as it is.
      const std::filesystem::path met = settings["met_file"].get<std::string>();
      if (met.is_relative())
        settings["met_file"] = (std::filesystem::path(o.settings).parent_path() / met).lexically_normal().string();
    }
  }
  // Overrides come last so that they win, and so that a --met-file path is not joined to the
  // settings file's folder: it stays relative to the working directory.
  for (const auto& [key, value] : o.overrides.items()) settings[key] = value;
  return settings;
}

// No path gives nullopt rather than an empty table; fillHours relies on the difference when it
// chooses the tier.
std::optional<TrafficTable> readTable(const std::string& path, const std::vector<std::string>& columns) {
  if (path.empty()) return std::nullopt;
  return parseTrafficTable(readText(path, "table"), path, columns);
}

// The builder's inputs, then the files it writes and the files the deck
// names for the run: none of those may be the same file as an input or as
// another of them, or the builder (or the run after it) would replace it.
void refuseSharedFiles(const Options& o, const RunSettings& settings) {
  const std::filesystem::path folder = o.output;
  const DeckFileNames& names = settings.files;
  // Joins names just as writeDeckFolder does, so the paths compared are the paths written. An
  // absolute name replaces the folder in both places.
  const auto inDeck = [&](const std::string& name) { return (folder / name).string(); };
  const std::vector<NamedFile> files = {
      {"site file", o.site},
      {"settings file", o.settings},
      {"met file", settings.metFile.string()},
      {"traffic table", o.traffic},
      {"signal table", o.signals},
      {"deck's control file", inDeck("tarnk.ctl"), true},
      {"deck's site key", inDeck(kSiteKeyFile), true},
      {"deck's message file", inDeck(names.message), true},
      {"deck's main input file", inDeck(names.input), true},
      {"deck's met data file", inDeck(names.met), true},
      {"deck's first intermediate file", inDeck(names.work1), true},
      {"deck's second intermediate file", inDeck(names.work2), true},
      {"deck's output file", inDeck(names.output), true},
      {"deck's detailed link file", inDeck(names.links), true},
      {"deck's hourly CSV POS file", inDeck(names.csv), true},
  };
  if (const auto shared = findSameFile(files)) throw DeckError(*shared);
}

// The order matters: all inputs are read and the deck is complete before the first write, so a
// fault in the user's files leaves the output folder untouched.
int buildAndWrite(const Options& o, std::ostream& out, std::ostream& err) {
  DeckInputs in;
  in.site = parseSiteFile(readText(o.site, "site file"), o.site);
  in.crs = o.crs;
  const std::string place = o.settings.empty() ? "run settings" : o.settings;
  in.settings = readRunSettings(readSettings(o), place, ".");
  // Needs the settings, which name the met file and the deck's files, and must come before any
  // write, or an input could be overwritten first.
  refuseSharedFiles(o, in.settings);
  const std::string metText = readText(in.settings.metFile.string(), "met file");
  // Stations in the run settings win, and the met file's first line is then not parsed, so it need
  // not hold them.
  in.stations = in.settings.stations ? *in.settings.stations
                                     : metHeaderStations(metText, in.settings.metFile.string());
  in.traffic = readTable(o.traffic, kTrafficColumns);
  in.signals = readTable(o.signals, kSignalColumns);
  std::vector<std::string> warnings;
  const Deck deck = buildDeck(in, warnings);
  // Printed before the write, so the warnings are seen even if writing fails.
  for (const std::string& w : warnings) err << "tarnwick-deck: warning: " << w << "\n";
  // Gets the met text already read, so the deck's copy is the very text that the stations came
  // from.
  writeDeckFolder(deck, metText, o.output);
  char origin[80];
  std::snprintf(origin, sizeof origin, "%.6f, %.6f", deck.origin.lon, deck.origin.lat);
  // A local site has no place on the earth, so the origin is left out of the message.
  const std::string grid = deck.sourceCrs == "local" ? "the site file's own metres"
                                                      : std::string("local grid origin (longitude, latitude) ") + origin;
  out << "Wrote the deck " << o.output << ": " << deck.links.size() << " links, " << deck.receptors.size()
      << " receptors, tier " << deck.tier << "; " << grid << ".\n"
      << "Run it with: tarnwick -C " << o.output << "\n";
  if (!deck.settings.defaultsApplied.empty()) {
    out << "Defaults taken for what the run settings do not give:\n";
    for (const std::string& d : deck.settings.defaultsApplied) out << "  " << d << "\n";
  }
  return 0;
}

}  // namespace

// Help and version are recognised only as the sole argument; as options among others they reach
// parseOptions, which does not know them. Exceptions other than UsageError and DeckError pass on
// to the caller.
int runDeckProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    out << kUsage;
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    out << "tarnwick-deck " << TARNWICK_VERSION << "\n";
    return 0;
  }
  Options options;
  try {
    options = parseOptions(args);
  } catch (const UsageError& e) {
    err << "tarnwick-deck: " << e.text << " (try --help)\n";
    return 2;
  }
  try {
    return buildAndWrite(options, out, err);
  } catch (const DeckError& e) {
    // One line for each fault.
    const std::string faults = e.what();
    // For "a\nb" the first round prints a and moves to 2, the second finds no break, so min takes
    // the size, 3, and b is printed; at is then 4 and the loop ends. An empty message still gives
    // one line.
    for (std::size_t at = 0; at <= faults.size();) {
      const std::size_t end = std::min(faults.find('\n', at), faults.size());
      err << "tarnwick-deck: " << faults.substr(at, end - at) << "\n";
      at = end + 1;
    }
    return 1;
  }
}
