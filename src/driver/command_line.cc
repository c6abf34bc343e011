#include "driver/command_line.h"

#include <ostream>
#include <string_view>

namespace {

constexpr int kUsageError = 2;

void writeUsage(std::ostream& out) {
  out << "Usage: tarnwick [--quiet | --help | --version]\n"
         "\n"
         "Run with no arguments in a working directory that holds tarnk.ctl, a control\n"
         "file naming the run's eight files in this order: message file, main input\n"
         "file, met data file, first and second intermediate files, output file (the\n"
         "report), detailed link file and hourly CSV POS file.\n"
         "\n"
         "Standard error explains every stop, warns of input that is legal but almost\n"
         "surely a slip, and shows the run's progress when it is a terminal; --quiet\n"
         "keeps only the explanation of a stop.\n"
         "\n"
         "Exit status: 0 after \"Program terminated normally\", 1 when the run stops\n"
         "on an error, 2 for a usage error.\n";
}

}  // namespace

int handleCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err, RunOptions& options) {
  if (argc < 2) return kRunProgram;
  std::string_view arg = argv[1];
  if (argc == 2 && arg == "--quiet") {
    options.quiet = true;
    return kRunProgram;
  }
  if (argc == 2 && (arg == "--help" || arg == "-h")) {
    writeUsage(out);
    return 0;
  }
  if (argc == 2 && arg == "--version") {
    out << "tarnwick " << kProgramVersion << "\n";
    return 0;
  }
  err << "tarnwick: unexpected argument '" << arg << "'\n";
  writeUsage(err);
  return kUsageError;
}
