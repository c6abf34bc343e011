#pragma once

#include <map>
#include <string>
#include <vector>

// One row of an hourly table: the road (the site file's feature name, which
// applies to every link cut from it), the weekday pattern, the hour ending
// (1 to 24) and the values of its other columns. An empty cell is left out.
struct TableRow {
  int line = 0;
  std::string road;
  int pattern = 0;
  int hour = 0;
  std::map<std::string, double> values;
};

struct TrafficTable {
  std::string fileName;
  std::vector<std::string> columns;  // after link, pattern, hour
  std::vector<TableRow> rows;
};

// Reads a comma-separated table whose header starts with link,pattern,hour
// and whose other columns are among the allowed ones.
TrafficTable parseTrafficTable(const std::string& text, const std::string& fileName,
                               const std::vector<std::string>& allowedColumns);

