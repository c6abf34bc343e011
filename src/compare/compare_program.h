#pragma once

#include <ostream>

// tarnwick-compare with its arguments: prints the comparison of two finished
// runs, each a folder holding its JSON summary, and writes --csv and --json
// files when asked. Returns 0, 1 after a refusal or a fault (said on err),
// or 2 for a usage error.
int runCompareProgram(int argc, char** argv, std::ostream& out, std::ostream& err);
