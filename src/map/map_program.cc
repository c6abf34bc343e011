/*
 * Turns a command line into one picture or page of a finished run. readMapCommandLine fills a
 * MapRequest or ends the program with a status; runMapProgram then reads the site, chooses the
 * values to show, renders the whole text in memory and writes it into the run's directory.
 * Problems met on the way are thrown as MapError or SummaryError and become a message and status
 * 1, while usage errors give 2.
 */
#include "map/map_program.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string_view>
#include <vector>

#include "compare/run_comparison.h"
#include "core/file_identity.h"
#include "core/file_roles.h"
#include "core/folder_entry.h"
#include "driver/command_line.h"
#include "format/decimal_number.h"
#include "map/html_page.h"
#include "map/shown_values.h"
#include "map/site_reader.h"
#include "map/site_svg.h"
#include "summary/summary_reader.h"

namespace fs = std::filesystem;

namespace {

// Goes to the normal output for --help, and to the error stream after the problem for a usage
// error.
constexpr const char* kUsage =
    "Usage: tarnwick-map [-C DIR] [--show STAT] [--limit VALUE] [--html]\n"
    "       tarnwick-map [-C DIR] --compare A B [--show STAT] [--limit VALUE]\n"
    "\n"
    "Run in the working directory of a finished tarnwick run, or name it with -C DIR.\n"
    "Reads tarnk.ctl, the main input file, the met data file and the hourly CSV POS\n"
    "file, and writes tarnwick-map.svg: the links and receptors to scale, the\n"
    "receptors coloured by their highest hourly total, the five highest receptors,\n"
    "and the hourly totals at the highest receptor.\n"
    "\n"
    "  --show STAT      colour the receptors by a statistic of the run's summary\n"
    "                   (tarnwick --summary FILE.json): max-hour, 1h-1 .. 1h-5,\n"
    "                   8h-1, 8h-2 (CO), 24h-1 .. 24h-5, period (PM)\n"
    "  --limit VALUE    draw a standard's value on the colour scale and ring every\n"
    "                   receptor above it\n"
    "  --compare A B    draw the change B - A of the statistic (default max-hour)\n"
    "                   between two runs of the site, each a folder with its summary,\n"
    "                   on a scale diverging from zero; A and B are taken from DIR,\n"
    "                   and tarnwick-map-compare.svg is written there\n"
    "  --html           write tarnwick-map.html instead: one self-contained page with\n"
    "                   the map and every receptor's hourly totals over the run\n"
    "                   period, calm hours shaded and the highest hours marked\n";

// Returns the status so that a caller can report and leave in one statement.
int usageError(std::ostream& err, const std::string& problem) {
  err << "tarnwick-map: " << problem << "\n" << kUsage;
  return 2;
}

SiteMap siteToDraw(const MapRequest& request, std::ostream& err) {
  if (request.compare) {
    // A and B are taken from DIR, as the picture is written there.
    const auto& [a, b] = *request.compare;
    // An absolute A or B replaces DIR, as path joining does. The result is tidied by text alone:
    // DIR runs and A ../base give base.
    const fs::path folderA = (request.directory / a).lexically_normal();
    const fs::path folderB = (request.directory / b).lexically_normal();
    // Links and receptors are taken from run A; run B contributes only its summary.
    SiteMap site = readRunSite(folderA);
    const RunSummary summaryA = readRunFolderSummary(folderA), summaryB = readRunFolderSummary(folderB);
    Comparison comparison;
    try {
      comparison = compareRuns(summaryA, summaryB);
    } catch (const ComparisonRefused& refusal) {
      // Rethrown as MapError because runMapProgram does not catch ComparisonRefused; the new
      // message also names both folders as the user typed them.
      throw MapError("cannot compare " + a + " and " + b + ": " + refusal.what());
    }
    // Warnings do not stop the drawing.
    for (const std::string& warning : comparison.warnings) err << "tarnwick-map: warning: " << warning << "\n";
    showChange(site, comparison, request.show.empty() ? "max-hour" : request.show);
    return site;
  }
  SiteMap site = readRunSite(request.directory);
  showHighestHourlyTotals(site);
  // The summary is asked for only with --show; without it the highest hourly totals set just above
  // are what is drawn.
  if (!request.show.empty()) showStatistic(site, readRunFolderSummary(request.directory), request.show);
  return site;
}


// The picture changes none of the run's files: refused when its path (or a
// link there) is the control file or one of the eight.
void refuseRunFile(const std::filesystem::path& directory, const std::filesystem::path& picture) {
  const auto names = readRunFileNames(directory);
  std::vector<NamedFile> files = {{"control file", (directory / "tarnk.ctl").string()}};
  // Names in the control file count from the run's directory, and an absolute name stands as it
  // is. Role i has to describe name i, since the message is built from these pairs.
  for (int i = 0; i < kRunFileCount; ++i) files.push_back({kFileRoles[i], (directory / names[i]).string()});
  files.push_back({"site picture", picture.string(), true});
  if (const auto shared = findSameFile(files)) throw MapError(*shared);
}

}  // namespace

std::optional<int> readMapCommandLine(int argc, char** argv, MapRequest& request, std::ostream& out,
                                      std::ostream& err) {
  // Options may come in any order, and a repeated one overwrites the earlier value. Those with a
  // value move i past it, so that it is not read as an option itself.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool last = i + 1 == argc;
    // Accepted only as the sole argument; beside others it falls through to the unexpected
    // argument error.
    if ((arg == "--help" || arg == "-h") && argc == 2) {
      out << kUsage;
      return 0;
    }
    if (arg == "--version" && argc == 2) {
      out << "tarnwick-map " << kProgramVersion << "\n";
      return 0;
    }
    if (arg == "-C") {
      if (last) return usageError(err, "option -C needs a directory");
      request.directory = argv[++i];
    } else if (arg == "--show") {
      if (last) return usageError(err, "option --show needs a statistic");
      request.show = argv[++i];
    } else if (arg == "--limit") {
      if (last) return usageError(err, "option --limit needs a value");
      const std::string text = argv[++i];
      double limit = 0;
      // The number must fill the whole text: 12abc stops after 2 of 5 characters and is refused.
      // Empty text is tested apart, because nothing read would equal its size of 0.
      if (text.empty() || leadingNumber(text, limit) != text.size())
        return usageError(err, "--limit " + text + " is not a number");
      request.limit = limit;
    } else if (arg == "--html") {
      request.html = true;
    } else if (arg == "--compare") {
      // Both folders must follow: for --compare A alone, i is 1 and argc 3, so 3 >= 3 refuses it,
      // while a B makes argc 4 and passes.
      if (i + 2 >= argc) return usageError(err, "option --compare needs two run folders, A and B");
      request.compare = std::make_pair(std::string(argv[i + 1]), std::string(argv[i + 2]));
      i += 2;
    } else {
      return usageError(err, "unexpected argument '" + std::string(arg) + "'");
    }
  }
  // Checked after the loop, so the order of the two options does not matter.
  if (request.html && request.compare) return usageError(err, "--html draws one run; it cannot be used with --compare");
  // No status means the request is complete and the program should go on.
  return std::nullopt;
}

int runMapProgram(const MapRequest& request, std::ostream& out, std::ostream& err) {
  // Checked before any reading, so a wrong directory is reported as such and not as a missing run
  // file.
  if (const int error = cannotEnter(request.directory)) {
    err << "tarnwick-map: cannot change to the directory " << request.directory.string() << ": "
        << std::strerror(error) << "\n";
    return 2;  // as tarnwick -C: a usage error
  }
  try {
    SiteMap site = siteToDraw(request, err);
    // Needs the site with its shown values already chosen, so it follows siteToDraw.
    if (request.limit) setLimit(site, *request.limit);
    // Rendered in full before the file is opened: if reading or drawing throws, an earlier picture
    // is left as it was.
    const std::string text = request.html ? renderHtmlPage(site) : renderSiteSvg(site);
    const fs::path path = request.directory / (request.compare ? "tarnwick-map-compare.svg"
                                               : request.html  ? "tarnwick-map.html"
                                                               : "tarnwick-map.svg");
    // A picture of one run may not replace any of that run's files.
    if (!request.compare) refuseRunFile(request.directory, path);
    // Opening empties the file at once, so the check against the run's files has to come before
    // this line. Binary mode keeps line ends the same on every platform.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // The flush is tested too, because a full disk may show only when the buffer is written out.
    if (!(file << text) || !file.flush()) throw MapError("cannot write " + path.string());
    out << (request.compare ? "Difference map" : request.html ? "Page of every receptor's hours" : "Site picture")
        << " written to "
        << fs::absolute(path).lexically_normal().string() << "\n";
    return 0;
  } catch (const MapError& error) {
    err << "tarnwick-map: " << error.what() << "\n";
  } catch (const SummaryError& error) {
    err << "tarnwick-map: " << error.what() << "\n";
  }
  // Reached only after one of the handlers above has printed its message.
  return 1;
}

int runMapProgram(const fs::path& directory, std::ostream& out, std::ostream& err) {
  MapRequest request;
  // Everything else keeps its default: the highest hourly totals, no limit, written as
  // tarnwick-map.svg.
  request.directory = directory;
  return runMapProgram(request, out, err);
}
