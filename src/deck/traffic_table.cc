#include "deck/traffic_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "deck/deck_error.h"

namespace {

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool parseNumber(const std::string& text, double& value) {
  const char* end = text.data() + text.size();
  const char* begin = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
  auto [ptr, ec] = std::from_chars(begin, end, value);
  return ec == std::errc() && ptr == end && std::isfinite(value);  // "nan" and "inf" are no traffic
}

int wholeCell(const std::string& text, const std::string& place, const std::string& column) {
  double value = 0;
  if (!parseNumber(text, value) || std::fabs(value) > 1e9 || value != static_cast<int>(value))
    throw DeckError(place + ": " + column + " must be a whole number, not \"" + text + "\"");
  return static_cast<int>(value);
}

}  // namespace

std::vector<std::string> splitCsvLine(const std::string& line) {
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        cells.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        cells.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      cells.emplace_back();
    } else {
      cells.back() += c;
    }
  }
  for (std::string& cell : cells) cell = trimmed(cell);
  return cells;
}

TrafficTable parseTrafficTable(const std::string& text, const std::string& fileName,
                               const std::vector<std::string>& allowedColumns) {
  TrafficTable table;
  table.fileName = fileName;
  std::istringstream in(text);
  std::string line;
  int lineNumber = 0;
  std::vector<std::string> header;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (trimmed(line).empty()) continue;
    const std::vector<std::string> cells = splitCsvLine(line);
    const std::string place = fileName + ":" + std::to_string(lineNumber);
    if (header.empty()) {
      header = cells;
      if (header.size() < 4 || header[0] != "link" || header[1] != "pattern" || header[2] != "hour")
        throw DeckError(place + ": the header must start with link,pattern,hour and name the columns after them");
      for (std::size_t c = 3; c < header.size(); ++c)
        if (std::find(allowedColumns.begin(), allowedColumns.end(), header[c]) == allowedColumns.end())
          throw DeckError(place + ": unknown column '" + header[c] + "'");
      table.columns.assign(header.begin() + 3, header.end());
      continue;
    }
    if (cells.size() != header.size())
      throw DeckError(place + ": " + std::to_string(cells.size()) + " cells where the header names " +
                      std::to_string(header.size()));
    TableRow row{lineNumber, cells[0], wholeCell(cells[1], place, "pattern"), wholeCell(cells[2], place, "hour"), {}};
    if (row.hour < 1 || row.hour > 24) throw DeckError(place + ": hour " + cells[2] + " is not 1 to 24");
    for (std::size_t c = 3; c < cells.size(); ++c) {
      if (cells[c].empty()) continue;
      double value = 0;
      if (!parseNumber(cells[c], value))
        throw DeckError(place + ": " + header[c] + " is not a number: \"" + cells[c] + "\"");
      row.values[header[c]] = value;
    }
    table.rows.push_back(std::move(row));
  }
  if (header.empty()) throw DeckError(fileName + ": the table is empty (it needs a header line)");
  return table;
}
