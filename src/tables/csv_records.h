#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// One record of a comma-separated file: the line it starts on (counted from
// 1) and its cells in order, an empty cell kept as an empty text.
struct CsvRecord {
  int line = 0;
  std::vector<std::string> cells;
};

// A text that cannot be split into records (a quote left open). `line` is
// the line of the record, `column` the cell (both counted from 1).
class CsvError : public std::runtime_error {
 public:
  CsvError(int line, int column, const std::string& what) : std::runtime_error(what), line(line), column(column) {}
  int line, column;
};

// Splits a whole file into records. A byte order mark at the start is
// skipped; lines end with LF, CRLF or CR; a line of nothing but blanks is
// no record. A cell in double quotes may hold commas and line ends, and a
// doubled quote inside stands for one; blanks around a cell are dropped,
// those inside its quotes kept.
std::vector<CsvRecord> readCsvRecords(std::string_view text);
