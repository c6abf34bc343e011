#pragma once

#include <array>
#include <string>
#include <vector>

#include "met/met_hours.h"

// The met data file as tarnwick reads it: the header line of the four
// station numbers and years (surface station, its year, upper-air station,
// its year) separated by single blanks, then one line per hour in the fixed
// columns (4I2,2F9.2,F6.1,I2,2F7.1) with every decimal point written out;
// LF line ends.
std::string metFileText(const std::array<long, 4>& header, const std::vector<MetFileHour>& hours);
