#pragma once

#include <array>
#include <istream>
#include <string>

#include "format/output_file.h"

class Voice;

// Reads the eight file names of tarnk.ctl (one free-format text value of up
// to 80 characters per record), writing " READ IN: name" to the console after
// each. Fewer than eight names is an input error that stops the run, and so
// is an empty name; a longer name is cut to 80 characters, with a warning
// through `voice` (when there is one).
std::array<std::string, 8> readControlFile(std::istream& in, OutputFile& console, Voice* voice = nullptr);
