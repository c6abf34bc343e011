#pragma once

#include <istream>
#include <string>
#include <vector>

#include "map/site_map.h"

// The hourly CSV POS file as written by a run: the receptor names of its
// name line and its hour lines.
struct TimeSeriesTable {
  std::vector<std::string> names;
  std::vector<SeriesHour> hours;
};

// Reads the file; a missing name line, a short line or an unreadable number
// is a MapError naming the file and the line.
TimeSeriesTable readTimeSeries(std::istream& in, const std::string& fileName);

// Splits one CSV line into fields: commas separate, a field in double quotes
// may hold commas, and a doubled quote inside stands for one.
std::vector<std::string> splitCsvLine(const std::string& line);
