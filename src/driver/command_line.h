#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

constexpr const char* kProgramVersion = "1.0.0";

// What the command line asks of a run.
struct RunRequest {
  bool check = false;                    // --check: read and check the deck, write no file
  bool quiet = false;                    // --quiet: no warnings and no progress on standard error
  std::vector<std::string> directories;  // -C DIR, entered in the order given
  std::string summary;                   // --summary FILE (.json or .csv), beside the records
};

// With no arguments the program runs in the working directory. --help and
// --version answer on out; an argument the program does not know is a usage
// error on err. Either returns the exit status that ends the program (0, or
// 2 for a usage error); otherwise nothing, with the request filled in.
std::optional<int> handleCommandLine(int argc, char** argv, RunRequest& request, std::ostream& out,
                                     std::ostream& err);

// Chooses the lane kernels named by the TARNWICK_KERNELS variable (null or
// empty: the widest the processor runs). A name that no set has, or whose
// set this processor cannot run, is a usage error on err: returns 2.
std::optional<int> chooseKernels(const char* name, std::ostream& err);

// Changes the working directory to each -C directory in turn, a relative one
// taken from the one before, as make -C and git -C do. A directory that cannot
// be entered is named on err with the system's reason and gives the exit
// status 2, as a usage error does: nothing of the deck has been read.
std::optional<int> enterDirectories(const RunRequest& request, std::ostream& err);

// The -C directories as one folder the places on standard error are named
// from ("sites/a/" for -C sites/a), as the user wrote them: a relative one
// taken from the one before, an absolute one starting afresh, "." left out.
// Empty without -C.
std::string placeFolder(const RunRequest& request);
