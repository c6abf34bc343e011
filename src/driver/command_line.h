#pragma once

#include <iosfwd>

constexpr const char* kProgramVersion = "1.0.0";

// What the command line asks of a run.
struct RunOptions {
  bool quiet = false;  // --quiet: no warnings and no progress on standard error
};

// handleCommandLine's answer when the program is to run.
constexpr int kRunProgram = -1;

// The program runs with no arguments, or with --quiet; --help and --version
// answer and exit 0, anything else is a usage error with exit status 2.
// Returns kRunProgram (with `options` set) or the exit status.
int handleCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err, RunOptions& options);
