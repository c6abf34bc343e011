// Fuzzes the comma-separated record reader: any bytes give records or the
// error of a quote left open; the records' lines rise; and the records,
// written again with every cell quoted, read back to the same cells.

#include <string>
#include <vector>

#include "fuzz_support.h"
#include "tables/csv_records.h"

namespace {

std::string quotedAgain(const std::vector<CsvRecord>& records) {
  std::string text;
  for (const CsvRecord& record : records) {
    for (std::size_t c = 0; c < record.cells.size(); ++c) {
      text += c > 0 ? ",\"" : "\"";
      for (char ch : record.cells[c]) text += ch == '"' ? std::string("\"\"") : std::string(1, ch);
      text += '"';
    }
    text += '\n';
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = bytesToText(data, size);
  std::vector<CsvRecord> records;
  try {
    records = readCsvRecords(text);
  } catch (const CsvError& e) {
    FUZZ_REQUIRE(e.line >= 1 && e.column >= 1);
    return 0;
  }
  for (std::size_t r = 0; r < records.size(); ++r) {
    FUZZ_REQUIRE(!records[r].cells.empty());
    FUZZ_REQUIRE(r == 0 ? records[r].line >= 1 : records[r].line > records[r - 1].line);
  }
  const std::vector<CsvRecord> again = readCsvRecords(quotedAgain(records));
  FUZZ_REQUIRE(again.size() == records.size());
  for (std::size_t r = 0; r < records.size(); ++r) FUZZ_REQUIRE(again[r].cells == records[r].cells);
  return 0;
}
