#pragma once

#include <ostream>
#include <string>
#include <vector>

// tarnwick-met: writes the met data file from a CSV file of hourly
// observations. The summary goes to `out`; refusals, notes of the hours
// filled in and usage faults to `err`. Returns the exit status: 0 written,
// 1 refused (nothing written), 2 a usage fault.
int runMetProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
