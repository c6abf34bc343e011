#pragma once

#include <iosfwd>
#include <string>

struct RunState;

// Runs the program in the working directory: control file, the eight files,
// input, echo, hour loop, output section and closing lines. Returns the exit
// status: 0 after "Program terminated normally", 1 after a stop of the run.
int runTarnwick(RunState& state, std::ostream& console);

// Inside a handler: the one line that names the exception being handled,
// "Internal error: " and what it says ("out of memory" for refused memory).
std::string internalErrorLine();
