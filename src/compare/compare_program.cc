/*
 * Turns the command line into two runs and optional output files, has the runs compared and hands
 * out the results. The arguments are parsed to the end before a summary is opened, so a usage
 * error leaves no output file behind. Reading, comparing and writing report their failures by
 * exception, and the handlers at the end turn these into a message and status 1.
 */
#include "compare/compare_program.h"

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "compare/comparison_text.h"
#include "compare/run_comparison.h"
#include "summary/summary_reader.h"

namespace {

constexpr const char* kUsage =
    "Usage: tarnwick-compare [--csv FILE] [--json FILE] A B\n"
    "\n"
    "Compares two finished tarnwick runs of one site, A (say the no-build case) and\n"
    "B (a build case). A and B are run folders, each holding the JSON summary that\n"
    "tarnwick --summary FILE.json wrote there (or the summary files themselves).\n"
    "Prints, per receptor and statistic, A, B, B - A and the percent change (n/a\n"
    "where A is 0), the largest increase first.\n"
    "\n"
    "  --csv FILE   also write the comparison as CSV\n"
    "  --json FILE  also write the comparison as JSON\n"
    "\n"
    "Runs whose receptors differ in number or position, or whose pollutants differ,\n"
    "are refused (status 1); runs over other periods or other met data files are\n"
    "compared with a warning. Exit status: 0, 1 after a refusal or a fault, 2 for\n"
    "a usage error.\n";

struct Request {
  std::string a, b, csv, json;
};

int usageError(std::ostream& err, const std::string& problem) {
  err << "tarnwick-compare: " << problem << "\n" << kUsage;
  return 2;
}

// The ending alone decides, case included: runs/a.json is opened as a summary file, while runs/a
// and runs/a.JSON go to the folder reader.
RunSummary readRun(const std::string& place) {
  if (!std::string_view(place).ends_with(".json")) return readRunFolderSummary(place);
  std::ifstream in(place, std::ios::binary);
  if (!in) throw SummaryError("cannot read " + place);
  std::ostringstream text;
  text << in.rdbuf();
  return readSummaryJson(text.str(), place);
}

void writeFile(const std::string& name, const std::string& text) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing flushes the buffered text, so a full disk may show only here. The test comes after it
  // and also catches a file that did not open.
  out.close();
  if (!out) throw SummaryError("cannot write " + name);
}

}  // namespace

int runCompareProgram(int argc, char** argv, std::ostream& out, std::ostream& err) {
  Request request;
  std::vector<std::string> runs;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      out << kUsage;
      return 0;
    }
    if (arg == "--csv" || arg == "--json") {
      // Keeps argv[++i] within the arguments. The next argument is taken as the name whatever it
      // looks like, and a repeated option keeps the last name.
      if (i + 1 == argc) return usageError(err, "option " + std::string(arg) + " needs a file name");
      (arg == "--csv" ? request.csv : request.json) = argv[++i];
    } else if (arg.starts_with("-") && arg != "-") {
      return usageError(err, "unexpected option '" + std::string(arg) + "'");
    } else {
      runs.emplace_back(arg);
    }
  }
  if (runs.size() != 2) return usageError(err, "two runs to compare are needed, A and B");
  try {
    const RunSummary a = readRun(runs[0]);
    const RunSummary b = readRun(runs[1]);
    const Comparison comparison = compareRuns(a, b);
    for (const std::string& warning : comparison.warnings) err << "tarnwick-compare: warning: " << warning << "\n";
    // Holds pointers to a and b, which must outlive the formatting calls below.
    const ComparedRuns named{runs[0], runs[1], &a, &b};
    out << comparisonTable(comparison, named);
    // The table is already out by now; a failed CSV write still ends in status 1 and skips the
    // JSON file.
    if (!request.csv.empty()) writeFile(request.csv, comparisonCsv(comparison));
    if (!request.json.empty()) writeFile(request.json, comparisonJson(comparison, named));
    return 0;
  } catch (const SummaryError& error) {
    err << "tarnwick-compare: " << error.what() << "\n";
  } catch (const ComparisonRefused& refusal) {
    err << "tarnwick-compare: cannot compare " << runs[0] << " and " << runs[1] << ": " << refusal.what() << "\n";
  }
  return 1;
}
