// Comma-separated records: quotes, byte order mark, the three line ends,
// line numbers and empty cells.

#include <gtest/gtest.h>

#include "tables/csv_records.h"

namespace {

using Cells = std::vector<std::string>;

struct Records {
  std::vector<int> lines;
  std::vector<Cells> cells;
};

Records read(std::string_view text) {
  Records r;
  for (const CsvRecord& record : readCsvRecords(text)) {
    r.lines.push_back(record.line);
    r.cells.push_back(record.cells);
  }
  return r;
}

TEST(CsvRecords, LineEndsAndLineNumbers) {
  // LF, CRLF and CR (alone or mixed), a blank line skipped but counted, no end on the last line.
  for (const std::string end : {"\n", "\r\n", "\r"}) {
    const Records r = read("a,b" + end + end + "1,2" + end + "  " + end + "3,4");
    EXPECT_EQ(r.lines, (std::vector<int>{1, 3, 5})) << "line end of " << end.size() << " bytes";
    EXPECT_EQ(r.cells, (std::vector<Cells>{{"a", "b"}, {"1", "2"}, {"3", "4"}}));
  }
  EXPECT_EQ(read("a\r\nb\rc\nd\n").lines, (std::vector<int>{1, 2, 3, 4}));
}

TEST(CsvRecords, CellsAsWritten) {
  const Records r = read(
      "\xEF\xBB\xBF"
      "time, wind ,,\"Elm St, north\",\"say \"\"hi\"\"\",\" kept \" ,\"\"\n"
      ",,\n");
  EXPECT_EQ(r.cells[0], (Cells{"time", "wind", "", "Elm St, north", "say \"hi\"", " kept ", ""}));
  EXPECT_EQ(r.cells[1], (Cells{"", "", ""}));  // empty cells are kept: the line is not blank
}

TEST(CsvRecords, QuotedLineEndsBelongToTheCellAndCountAsLines) {
  const Records r = read("name,note\nx,\"two\r\nlines\"\ny,z\n");
  EXPECT_EQ(r.cells[1], (Cells{"x", "two\r\nlines"}));
  EXPECT_EQ(r.lines, (std::vector<int>{1, 2, 4}));
}

TEST(CsvRecords, QuoteLeftOpen) {
  try {
    readCsvRecords("a,b\n1,\"open\n2,3\n");
    FAIL() << "no error";
  } catch (const CsvError& e) {
    EXPECT_EQ(e.line, 2);
    EXPECT_EQ(e.column, 2);
    EXPECT_STREQ(e.what(), "a quoted cell is not closed");
  }
}

}  // namespace
