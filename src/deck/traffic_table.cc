/*
 * Reads an hourly table from CSV text into rows of named numbers. The first record becomes the
 * header, which fixes the number of cells and the column names that later records are read
 * against. Each cell is then checked and converted, and the first fault throws a DeckError with
 * the file and line. Whether a road exists or a row repeats another is not checked here.
 */
#include "deck/traffic_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "tables/csv_records.h"
#include "deck/deck_error.h"

namespace {

bool parseNumber(const std::string& text, double& value) {
  const char* end = text.data() + text.size();
  // std::from_chars accepts no leading plus sign, so it is stepped over.
  const char* begin = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
  auto [ptr, ec] = std::from_chars(begin, end, value);
  // The whole cell must be used up: "12 veh" stops at the space and is refused. An empty text
  // fails too.
  return ec == std::errc() && ptr == end && std::isfinite(value);  // "nan" and "inf" are no traffic
}

int wholeCell(const std::string& text, const std::string& place, const std::string& column) {
  double value = 0;
  // The size is tested before the cast, because converting a double beyond the range of int is
  // undefined. "7" and "7.0" pass, "2.5" does not.
  if (!parseNumber(text, value) || std::fabs(value) > 1e9 || value != static_cast<int>(value))
    throw DeckError(place + ": " + column + " must be a whole number, not \"" + text + "\"");
  return static_cast<int>(value);
}

}  // namespace

TrafficTable parseTrafficTable(const std::string& text, const std::string& fileName,
                               const std::vector<std::string>& allowedColumns) {
  TrafficTable table;
  table.fileName = fileName;
  std::vector<CsvRecord> records;
  try {
    records = readCsvRecords(text);
  } catch (const CsvError& e) {
    throw DeckError(fileName + ":" + std::to_string(e.line) + ": " + e.what());
  }
  std::vector<std::string> header;
  for (const CsvRecord& record : records) {
    const std::vector<std::string>& cells = record.cells;
    const int lineNumber = record.line;
    const std::string place = fileName + ":" + std::to_string(lineNumber);
    // An accepted header has at least four cells, so an empty one means that no header has been
    // read yet.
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
      // Leaving the cell out lets a reader of the row tell a value not given from a given 0.
      if (cells[c].empty()) continue;
      double value = 0;
      if (!parseNumber(cells[c], value))
        throw DeckError(place + ": " + header[c] + " is not a number: \"" + cells[c] + "\"");
      row.values[header[c]] = value;
    }
    table.rows.push_back(std::move(row));
  }
  // Reached with an empty header only if there were no records; a table with a header and no rows
  // is accepted.
  if (header.empty()) throw DeckError(fileName + ": the table is empty (it needs a header line)");
  return table;
}
