/*
 * Rebuilds the site of a finished run from the files that run used and left behind. The control
 * file gives the names; the main input file is then parsed by the run's own readers into a
 * RunState, which supplies the links, receptors and period. The same RunState goes on to read the
 * met data for that period, and last the hourly CSV file adds the totals. Faults the readers raise
 * as RunStop or FormatError are turned into MapError.
 */
#include "map/site_reader.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "core/file_roles.h"
#include "core/run_state.h"
#include "core/run_stop.h"
#include "core/voice.h"
#include "driver/run_driver.h"
#include "format/format_error.h"
#include "input/control_file.h"
#include "input/met_reader.h"
#include "links/link_geometry.h"
#include "map/time_series_reader.h"

namespace {

std::string withoutTrailingBlanks(const std::string& text) {
  // Text of blanks alone becomes empty; leading blanks stay.
  const auto end = text.find_last_not_of(' ');
  return end == std::string::npos ? "" : text.substr(0, end + 1);
}

// The run's own files, read again; everything the readers write (messages,
// work files) goes to memory and is dropped.
struct QuietRun {
  std::unique_ptr<RunState> state = std::make_unique<RunState>();
  std::ostringstream sink;
  // Each work stream serves as both output and input, so what a reader writes there can be read
  // back.
  std::stringstream work1, work2;
  std::ifstream mainInput, met;

  // The file set refers to this object's own streams, so the object has to stay in place for as
  // long as its state is used.
  QuietRun(const std::filesystem::path& mainName, const std::filesystem::path& metName)
      : mainInput(mainName, std::ios::binary), met(metName, std::ios::binary) {
    FileSet& f = state->files;
    for (OutputFile* out : {&f.console, &f.messageFile, &f.report, &f.linkFile, &f.csvFile})
      *out = OutputFile{&sink, "ignored"};
    f.intermediate1Out = OutputFile{&work1, "work file 1"};
    f.intermediate2Out = OutputFile{&work2, "work file 2"};
    f.intermediate1 = f.reader(work1, "work file 1");
    f.intermediate2 = f.reader(work2, "work file 2");
    f.mainInput = f.reader(mainInput, mainName.string());
    f.metData = f.reader(met, metName.string());
  }
};

}  // namespace

std::array<std::string, 8> readRunFileNames(const std::filesystem::path& directory) {
  std::ifstream control(directory / "tarnk.ctl", std::ios::binary);
  if (!control.is_open())
    throw MapError("no tarnk.ctl in " + std::filesystem::absolute(directory).lexically_normal().string() +
                   " (run tarnwick-map in the working directory of a finished run)");
  // Console text from the control file reader is dropped; its failure reaches the user through the
  // MapError below.
  std::ostringstream ignored;
  OutputFile console{&ignored, "console", "\n"};
  try {
    return readControlFile(control, console);
  } catch (const FormatError&) {
    throw MapError("tarnk.ctl does not name the eight files of a run");
  }
}

namespace {

std::filesystem::path existing(const std::filesystem::path& directory, const std::string& name,
                               const char* what) {
  // An absolute name replaces the directory, as path joining does.
  const std::filesystem::path path = directory / name;
  std::error_code error;
  // The form with an error code does not throw, so a failed lookup is reported below in the map's
  // own words. Links are followed, so a link to a regular file passes.
  const auto status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status))
    throw MapError(std::string("the ") + what + " " + path.string() + " is missing");
  // Checked before opening, because opening a pipe can wait for a writer that never comes.
  if (!std::filesystem::is_regular_file(status))
    throw MapError(std::string("the ") + what + " " + path.string() +
                   " is not a regular file (a folder, a device or a pipe); a finished run leaves a file there");
  return path;
}

void copyRunInput(const RunState& s, SiteMap& site) {
  site.jobTitle = withoutTrailingBlanks(s.jobTitle);
  site.runTitle = withoutTrailingBlanks(s.runTitle);
  site.unit = s.pollutant == Pollutant::CO ? "ppm" : "ug/m3";
  site.backgroundIncluded = s.backgroundFlag == 1;
  site.startYear = s.startYear4;
  site.startMonth = s.startMonth;
  site.startDay = s.startDay;
  site.endMonth = s.endMonth;
  site.endDay = s.endDay;
  // The run's arrays count from 1 and the site's vectors from 0, so receptor r lands at index r -
  // 1. showStatistic and showChange rely on that order.
  for (int i = 1; i <= s.linkCount; ++i) {
    const Link& l = s.links[i];
    // Filled by position: the values must follow the order of MapLink's fields.
    site.links.push_back({l.linkNumber, isQueue(l), l.X1, l.Y1, l.X2, l.Y2, l.W});
  }
  for (int r = 1; r <= s.receptorCount; ++r) {
    const Receptor& rec = s.receptors[r];
    MapReceptor receptor;
    receptor.name = withoutTrailingBlanks(rec.name);
    receptor.X = rec.X;
    receptor.Y = rec.Y;
    site.receptors.push_back(receptor);
  }
}

// The met data file's hours of the run period, as the run's first pass
// reads them: which are calm, and the winds of the wind rose.
void readRunPeriodHours(RunState& state, const std::filesystem::path& metName, SiteMap& site) {
  LoopState& loop = state.loop;
  loop.passNumber = 1;
  try {
    // Both end days are included, giving 24 entries a day in time order: hour 5 of the second day
    // is calm[28].
    for (int day = state.startJulian; day <= state.endJulian; ++day)
      for (int hour = 1; hour <= 24; ++hour) {
        loop.currentDay = day;
        loop.currentHour = hour;
        readMetHour(state, day, hour);
        // Copied at once, since state.met is read afresh for the next hour.
        site.calm.push_back(state.met.calm);
        site.winds.add(state.met.windDirection, state.met.windSpeed, state.met.calm);
      }
    // Reached only when every hour was read, so a period cut short is not marked as read.
    site.winds.read = true;
  } catch (const RunStop& stop) {
    throw MapError("the met data file " + metName.string() + " cannot be read: " + stop.reason);
  } catch (const FormatError& error) {
    throw MapError("the met data file " + metName.string() + " cannot be read: " + error.reason);
  }
}

// Main input file up to the end of its link section, then the link geometry.
void readMainInputFile(const std::filesystem::path& mainName, const std::filesystem::path& metName,
                       SiteMap& site) {
  QuietRun run(mainName, metName);
  try {
    // This MapError passes the handlers below untouched, as neither of them catches its type.
    if (!readRunInput(*run.state)) throw MapError("the main input file " + mainName.string() + " is empty");
    computeLinkGeometry(*run.state);
  } catch (const RunStop& stop) {  // said as tarnwick says it
    throw MapError(stopText(stop));
  } catch (const FormatError& error) {
    // Repacked as a RunStop so that one function words both kinds of fault.
    throw MapError(stopText(RunStop{error.reason, error.announced, error.place, error.said}));
  }
  copyRunInput(*run.state, site);
  readRunPeriodHours(*run.state, metName, site);
}

// Needs a total for every receptor in each hour; readTimeSeriesFile compares the column count
// first. Since highest starts at 0, a receptor with nothing but asterisks ends with 0 and its
// overflow flag set.
void addHighestTotals(const TimeSeriesTable& table, SiteMap& site) {
  for (const SeriesHour& hour : table.hours)
    for (size_t r = 0; r < site.receptors.size(); ++r) {
      MapReceptor& rec = site.receptors[r];
      if (std::isnan(hour.totals[r]))
        rec.overflow = true;
      else if (hour.totals[r] > rec.highest)
        rec.highest = hour.totals[r];
    }
  for (MapReceptor& rec : site.receptors) rec.value = rec.highest;
  // The first receptor is taken whatever its total, so the index stays -1 only without receptors;
  // a tie keeps the lower one.
  for (size_t r = 0; r < site.receptors.size(); ++r)
    if (site.highestReceptor < 0 || site.receptors[r].highest > site.receptors[site.highestReceptor].highest)
      site.highestReceptor = static_cast<int>(r);
  site.hours = table.hours;
}

void readTimeSeriesFile(const std::filesystem::path& csvName, SiteMap& site) {
  std::ifstream csv(csvName, std::ios::binary);
  if (!csv.is_open()) throw MapError("the hourly CSV POS file " + csvName.string() + " cannot be opened");
  const TimeSeriesTable table = readTimeSeries(csv, csvName.string());
  // Totals are matched to receptors by position alone, so a different count would put them at the
  // wrong places.
  if (table.names.size() != site.receptors.size())
    throw MapError(csvName.string() + " has " + std::to_string(table.names.size()) +
                   " receptor columns, the main input file " + std::to_string(site.receptors.size()) +
                   " receptors");
  if (table.hours.empty()) throw MapError(csvName.string() + " holds no hour lines (did the run finish?)");
  addHighestTotals(table, site);
}

}  // namespace

SiteMap readRunSite(const std::filesystem::path& directory) {
  const auto names = readRunFileNames(directory);
  SiteMap site;
  // The main input comes first because the time series is checked against its receptors.
  readMainInputFile(existing(directory, names[fileIndex(FileRole::MainInput)], "main input file"),
                    existing(directory, names[fileIndex(FileRole::MetData)], "met data file"), site);
  readTimeSeriesFile(existing(directory, names[fileIndex(FileRole::HourlyCsv)], "hourly CSV POS file"), site);
  return site;
}
