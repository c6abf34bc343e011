/*
 * Turns the program's arguments and kernel setting into a filled request or an exit status.
 * handleCommandLine fills the RunRequest whose directories enterDirectories and placeFolder then
 * read, so it has to run before them. The functions that return an optional share one convention:
 * an empty result means go on, a value is the status to end with. Messages go to the streams the
 * caller passes in, and the usage text is the same for --help and for a usage error.
 */
#include "driver/command_line.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>

#include "dispersion/lane_kernels.h"
#include "summary/summary_text.h"

namespace {

// The usage text spells this status out as a plain 2, so the two have to change together.
constexpr int kUsageError = 2;

// The paragraph on the lane sets, naming those this build has (they differ
// between processor families), filled to lines of at most 78 characters.
void writeLaneSetNames(std::ostream& out) {
  std::string text =
      "The computation takes the widest vector instructions the processor has; "
      "TARNWICK_KERNELS=NAME in the environment chooses a set by name (";
  // The entry with target 0 is passed over here, as the closing phrase names reference itself.
  for (const LaneKernels& k : laneKernels())
    if (k.target != 0) text += std::string(k.name) + ", ";
  text += "or reference for one element at a time) and --version names the set a run would use. "
          "Every set gives the same results.";
  std::size_t lineStart = 0;
  // Spaces become line breaks in place, so the text keeps its length. A space at lineStart + 78
  // may still be the cut, which leaves a line of exactly 78 characters. Each stretch searched must
  // hold a space, so no word, a set's name included, may outgrow a line.
  while (text.size() - lineStart > 78) {
    const std::size_t cut = text.rfind(' ', lineStart + 78);
    text[cut] = '\n';
    lineStart = cut + 1;
  }
  out << text << "\n";
}

void writeUsage(std::ostream& out) {
  out << "Usage: tarnwick [-C DIR] [--check] [--quiet] [--summary FILE]\n"
         "       tarnwick --help | --version\n"
         "\n"
         "Run with no arguments in a working directory that holds tarnk.ctl, a control\n"
         "file naming the run's eight files in this order: message file, main input\n"
         "file, met data file, first and second intermediate files, output file (the\n"
         "report), detailed link file and hourly CSV POS file.\n"
         "\n"
         "  -C DIR    run (or check) in DIR instead of the working directory, as\n"
         "            make -C and git -C do; a DIR that cannot be entered is a usage error\n"
         "  --check   read the control file and every input as a run would, with the\n"
         "            same checks and stops, and print a summary (links, receptors, run\n"
         "            period, met hours found, calm hours); no file is created or written\n"
         "  --quiet   no warnings and no live progress on standard error\n"
         "  --summary FILE\n"
         "            also write FILE (in DIR), a summary of the run's results, one row\n"
         "            per receptor and statistic: JSON when FILE ends in .json, CSV when\n"
         "            it ends in .csv; not with --check\n"
         "\n";
  writeLaneSetNames(out);
  out << "\n"
         "Standard error explains every stop, warns of input that is legal but almost\n"
         "surely a slip, and shows the run's progress when it is a terminal; --quiet\n"
         "keeps only the explanation of a stop.\n"
         "\n"
         "Exit status: 0 after \"Program terminated normally\" (or a check that found no\n"
         "error), 1 when the run (or check) stops on an error, 2 for a usage error.\n";
}

// Hands back the status so that a caller can report a problem and return in one statement.
int usageError(std::ostream& err, const std::string& problem) {
  err << "tarnwick: " << problem << "\n";
  writeUsage(err);
  return kUsageError;
}

}  // namespace

std::optional<int> handleCommandLine(int argc, char** argv, RunRequest& request, std::ostream& out,
                                     std::ostream& err) {
  // --help, -h and --version count only as the sole argument; beside others they reach the loop
  // below and are refused as unexpected.
  if (argc == 2) {
    const std::string_view arg = argv[1];
    if (arg == "--help" || arg == "-h") {
      writeUsage(out);
      return 0;
    }
    if (arg == "--version") {
      out << "tarnwick " << kProgramVersion << "\n";
      out << "lane kernels: " << chosenLaneKernels().name << "\n";
      return 0;
    }
  }
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--check") {
      request.check = true;
    } else if (arg == "--quiet") {
      request.quiet = true;
    } else if (arg == "--summary") {
      // Tested before argv is advanced, as no value follows the last argument. Whatever does
      // follow is taken as the value, even when it looks like an option.
      if (i + 1 == argc) return usageError(err, "option --summary needs a file name");
      request.summary = argv[++i];
      if (summaryFormatOf(request.summary) == SummaryFormat::Unknown)
        return usageError(err, "the summary file " + request.summary + " must end in .json or .csv");
    } else if (arg == "-C") {
      if (i + 1 == argc) return usageError(err, "option -C needs a directory");
      // Repeated -C options add up, whereas a second --summary replaces the first.
      request.directories.emplace_back(argv[++i]);
    } else {
      return usageError(err, "unexpected argument '" + std::string(arg) + "'");
    }
  }
  // Checked after the loop so that the two options clash in either order.
  if (request.check && !request.summary.empty())
    return usageError(err, "--summary cannot be used with --check: a check writes no file");
  return std::nullopt;
}

std::optional<int> chooseKernels(const char* name, std::ostream& err) {
  if (name == nullptr || *name == '\0') return std::nullopt;
  std::string why;
  if (chooseLaneKernels(name, why)) return std::nullopt;
  err << "tarnwick: TARNWICK_KERNELS: " << why << "\n";
  return kUsageError;
}

// Stops at the first directory that fails; the ones before it stay entered, as the working
// directory is not restored.
std::optional<int> enterDirectories(const RunRequest& request, std::ostream& err) {
  for (const std::string& directory : request.directories) {
    std::error_code error;
    std::filesystem::current_path(directory, error);
    if (error) {
      err << "tarnwick: cannot change to the directory " << directory << ": " << error.message() << "\n";
      return kUsageError;
    }
  }
  return std::nullopt;
}

// Works on the text alone, without asking the file system: -C sites -C a gives "sites/a/", a
// further -C /data gives "/data/", and ".." is kept as written.
std::string placeFolder(const RunRequest& request) {
  std::string folder;
  for (const std::string& directory : request.directories) {
    if (directory.empty() || directory == "." || directory == "./") continue;
    if (directory.front() == '/') folder.clear();
    folder += directory;
    if (folder.back() != '/') folder += '/';
  }
  return folder;
}
