#pragma once

#include <array>
#include <ostream>
#include <string>

#include "met/met_hours.h"

// What was written, for the person who ran the program: the hours, the
// first and the last, the calm ones, the hours by stability class, the
// 16-sector wind table of from-directions, what was worked out (classes by
// Turner's method) and the hours filled in.
void writeMetSummary(std::ostream& out, const std::string& fileName, const std::array<long, 4>& header,
                     const MetHours& hours);
