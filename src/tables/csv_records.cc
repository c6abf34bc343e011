/*
 * Splits comma-separated text into records in one pass, character by character. The reader tracks
 * whether it is inside quotes and which line it is on, and hands characters to a builder that
 * trims and collects the cells. A line end outside quotes closes the record and starts the builder
 * afresh.
 */
#include "tables/csv_records.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Builds the cells of one record; `kept_` is how much of the current cell
// came from inside quotes or before its last non-blank, so trailing blanks
// outside the quotes can be cut.
class RecordBuilder {
 public:
  // For an unquoted cell of blank, a, blank, b, blank, the first blank is dropped, kept_ reaches 3
  // at b, and endCell cuts the last blank.
  void add(char c, bool quoted) {
    if (!quoted && isBlank(c) && cell_.empty() && !sawQuote_) return;  // leading blanks
    cell_ += c;
    if (quoted || !isBlank(c)) kept_ = cell_.size();
  }
  // Remembered apart from the text, so that a line holding only "" still counts as a record with
  // one empty cell.
  void openQuote() { sawQuote_ = true; }
  void endCell() {
    cell_.resize(kept_);
    record_.cells.push_back(std::move(cell_));
    cell_.clear();
    kept_ = 0;
    sawQuote_ = false;
  }
  int cellNumber() const { return static_cast<int>(record_.cells.size()) + 1; }
  bool blankSoFar() const { return record_.cells.empty() && cell_.empty() && !sawQuote_; }
  void start(int line) {
    record_ = CsvRecord{line, {}};
    cell_.clear();
    kept_ = 0;
    sawQuote_ = false;
  }
  CsvRecord take() { return std::move(record_); }

 private:
  CsvRecord record_;
  std::string cell_;
  std::size_t kept_ = 0;
  bool sawQuote_ = false;
};

}  // namespace

std::vector<CsvRecord> readCsvRecords(std::string_view text) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  std::vector<CsvRecord> records;
  RecordBuilder builder;
  int line = 1;
  int recordLine = 1;
  bool quoted = false;
  builder.start(line);
  // The last cell has no comma after it, so it is closed here. A line with just a comma gives two
  // empty cells.
  const auto finishRecord = [&] {
    if (builder.blankSoFar()) return;
    builder.endCell();
    records.push_back(builder.take());
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool lineEnd = c == '\n' || c == '\r';
    // CRLF is taken as one line end; otherwise the line count would go up twice.
    const std::size_t endWidth = (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        builder.add('"', true);
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        // A line end inside quotes belongs to the cell, as written.
        builder.add(c, true);
        if (lineEnd) {
          if (endWidth == 2) builder.add(text[++i], true);
          ++line;
        }
      }
    } else if (c == '"') {
      quoted = true;
      builder.openQuote();
    } else if (c == ',') {
      builder.endCell();
    } else if (lineEnd) {
      i += endWidth - 1;
      finishRecord();
      recordLine = ++line;
      builder.start(recordLine);
    } else {
      builder.add(c, false);
    }
  }
  if (quoted) throw CsvError(recordLine, builder.cellNumber(), "a quoted cell is not closed");
  // The last record may end without a line end.
  finishRecord();
  return records;
}
