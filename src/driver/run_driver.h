#pragma once

#include <iosfwd>
#include <string>

struct RunState;

// What the program does with the deck in the working directory.
enum class RunMode {
  kRun,    // the run: control file, the eight files, input, echo, hour loop,
           // output section and closing lines
  kCheck,  // the same up to the echo, then every hour's link data and met
           // record read instead of the hour loop, and a summary; no file is
           // created or written (--check)
};

// Runs the program in the working directory. Returns the exit status: 0
// after "Program terminated normally" (or a check that found no error), 1
// after a stop of the run. Standard error is state.files.voice, set up by
// the caller (silent when its stream is not set): every stop says one line
// there, and warnings and progress go there too.
int runTarnwick(RunState& state, std::ostream& console, RunMode mode = RunMode::kRun);

// Inside a handler: the one line that names the exception being handled,
// "Internal error: " and what it says ("out of memory" for refused memory).
std::string internalErrorLine();

// Reads the main input file, records 1 to 6 and then its link section (which
// writes both intermediate files), with the progress pairs at their places;
// sets up the dispersion coefficients once record 1 is read and checks the
// met data file's header against record 3. Returns false when the file ends
// before record 1 is complete.
bool readRunInput(RunState& state);
