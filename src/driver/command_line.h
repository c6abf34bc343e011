#pragma once

#include <iosfwd>

constexpr const char* kProgramVersion = "1.0.0";

// The program runs with no arguments; --help and --version answer and exit 0,
// anything else is a usage error with exit status 2.
int handleCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err);
