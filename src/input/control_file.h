#pragma once

#include <array>
#include <istream>
#include <string>

#include "format/output_file.h"

// Reads the eight file names of tarnk.ctl (one free-format text value of up
// to 80 characters per record), writing " READ IN: name" to the console after
// each. Fewer than eight names is an input error that stops the run.
std::array<std::string, 8> readControlFile(std::istream& in, OutputFile& console);
