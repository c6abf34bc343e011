#include "format/free_format_reader.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>

#include "format/decimal_number.h"
#include "format/format_error.h"
#include "format/layout_writer.h"

// How a record read ended.
struct FreeRecordResult {
  enum class Status { Complete, OutOfInput, Unreadable };
  Status status = Status::Complete;
  std::size_t item = 0;  // the item being read when it stopped
  std::string found;     // the unreadable value as written
  std::string unread;    // Complete: the rest of the last line, unless a slash ended the record
};

namespace {

using NextLine = std::function<bool(std::string&)>;

// Blanks (and tabs, which editors put in input decks) separate values.
bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool endsValue(char c) { return isBlank(c) || c == ',' || c == '/'; }

// One value as written: quoted text has its delimiters removed and doubled
// delimiters made single; `raw` is the text as it stands in the line.
struct Token {
  std::string value;
  std::string_view raw;
  bool quoted = false;
};

// Quoted text runs to the closing delimiter, or to the end of the line when
// there is none.
Token scanQuoted(std::string_view line, std::size_t& pos) {
  Token token;
  token.quoted = true;
  const std::size_t start = pos;
  const char delimiter = line[pos++];
  while (pos < line.size()) {
    const char c = line[pos++];
    if (c != delimiter) {
      token.value += c;
    } else if (pos < line.size() && line[pos] == delimiter) {
      token.value += delimiter;
      ++pos;
    } else {
      break;
    }
  }
  token.raw = line.substr(start, pos - start);
  return token;
}

Token scanValue(std::string_view line, std::size_t& pos) {
  if (line[pos] == '\'' || line[pos] == '"') return scanQuoted(line, pos);
  const std::size_t start = pos;
  while (pos < line.size() && !endsValue(line[pos])) ++pos;
  Token token;
  token.raw = line.substr(start, pos - start);
  token.value = std::string(token.raw);
  return token;
}

bool parseInteger(const std::string& text, int& out) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) i = 1;
  if (i == text.size()) return false;
  long long magnitude = 0;
  for (; i < text.size(); ++i) {
    if (!isDigit(text[i])) return false;
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > static_cast<long long>(INT_MAX) + 1) return false;
  }
  if (!negative && magnitude > INT_MAX) return false;
  out = static_cast<int>(negative ? -magnitude : magnitude);
  return true;
}

// Checks the form of a real ([sign] digits [. digits] [E|D [sign] digits],
// at least one digit before the exponent) and returns it with D made E.
bool normaliseReal(const std::string& text, std::string& out) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  int digits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  out = text.substr(0, i);
  if (i == text.size()) return true;
  const char e = text[i];
  if (e != 'E' && e != 'e' && e != 'D' && e != 'd') return false;
  out += 'E';
  ++i;
  const std::size_t exponentStart = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  int exponentDigits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++exponentDigits;
  if (exponentDigits == 0 || i != text.size()) return false;
  out += text.substr(exponentStart);
  return true;
}

// Single-precision values are converted from the digits directly, so that
// they are the nearest float (no detour through double); a value beyond the
// largest finite one is unreadable.
bool parseFloat(const std::string& text, float& out) {
  std::string normal;
  return normaliseReal(text, normal) && decimalToFloat(normal, out);
}

bool parseDouble(const std::string& text, double& out) {
  std::string normal;
  return normaliseReal(text, normal) && decimalToDouble(normal, out);
}

// Cut to the item's length or padded with blanks on the right.
void assignText(const FreeItem& item, const std::string& value) {
  const std::size_t length = static_cast<std::size_t>(std::max(item.length, 0));
  std::string text = value.substr(0, std::min(length, value.size()));
  text.resize(length, ' ');
  *static_cast<std::string*>(item.target) = std::move(text);
}

bool assign(const FreeItem& item, const Token& token) {
  switch (item.kind) {
    case FreeItem::Kind::Integer:
      return !token.quoted && parseInteger(token.value, *static_cast<int*>(item.target));
    case FreeItem::Kind::Real:
      return !token.quoted && parseFloat(token.value, *static_cast<float*>(item.target));
    case FreeItem::Kind::Double:
      return !token.quoted && parseDouble(token.value, *static_cast<double*>(item.target));
    case FreeItem::Kind::Text:
      assignText(item, token.value);
      return true;
  }
  return false;
}

// Reads a repeat count "r*" at pos, if there is one. Counts beyond any
// record's length are capped, since no more copies can be used.
bool scanRepeat(std::string_view line, std::size_t& pos, long long& repeat) {
  std::size_t i = pos;
  long long count = 0;
  while (i < line.size() && isDigit(line[i])) {
    count = std::min(count * 10 + (line[i] - '0'), 1000000000LL);
    ++i;
  }
  if (i == pos || i >= line.size() || line[i] != '*') return false;
  repeat = count;
  pos = i + 1;
  return true;
}

FreeRecordResult unreadable(std::size_t item, std::string_view raw) {
  return {FreeRecordResult::Status::Unreadable, item, std::string(raw), {}};
}

// Takes values from the lines that nextLine hands out until every item has
// one or a slash ends the record. The first line is fetched at once: a read
// starts on a new line. A null value leaves its item untouched.
FreeRecordResult parseRecord(const std::vector<FreeItem>& items, const NextLine& nextLine) {
  std::string line;
  if (!nextLine(line)) return {FreeRecordResult::Status::OutOfInput, 0, {}, {}};
  std::size_t pos = 0;
  std::size_t item = 0;
  bool valueEnded = false;  // a value was just taken; a comma now only separates
  while (item < items.size()) {
    while (pos < line.size() && isBlank(line[pos])) ++pos;
    if (pos >= line.size()) {
      if (!nextLine(line)) return {FreeRecordResult::Status::OutOfInput, item, {}, {}};
      pos = 0;
      continue;
    }
    const char c = line[pos];
    if (c == '/') break;
    if (c == ',') {
      if (!valueEnded) ++item;
      valueEnded = false;
      ++pos;
      continue;
    }
    const std::size_t start = pos;
    long long repeat = 1;
    const bool repeated = scanRepeat(line, pos, repeat);
    if (repeated && repeat == 0) {
      if (pos < line.size() && !endsValue(line[pos])) scanValue(line, pos);
      return unreadable(item, std::string_view(line).substr(start, pos - start));
    }
    const std::size_t copies = std::min<std::size_t>(repeat, items.size() - item);
    valueEnded = true;
    if (repeated && (pos >= line.size() || endsValue(line[pos]))) {
      item += copies;  // r* alone: r null values
      continue;
    }
    const Token token = scanValue(line, pos);
    for (std::size_t k = 0; k < copies; ++k, ++item)
      if (!assign(items[item], token)) return unreadable(item, token.raw);
  }
  FreeRecordResult complete;
  if (pos < line.size() && line[pos] != '/') complete.unread = line.substr(pos);
  return complete;
}

// The unread text, past the separators that follow the last value, starts
// with a number ("5", "-2", ".5").
bool beginsWithNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (isBlank(text[i]) || text[i] == ',')) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i < text.size() && text[i] == '.') ++i;
  return i < text.size() && isDigit(text[i]);
}

std::string_view typeName(const std::vector<FreeItem>& items, std::size_t index) {
  if (index >= items.size()) return "a value";
  switch (items[index].kind) {
    case FreeItem::Kind::Integer: return "an integer";
    case FreeItem::Kind::Real: return "a real";
    case FreeItem::Kind::Double: return "a double precision real";
    case FreeItem::Kind::Text: return "a text";
  }
  return "a value";
}

// The value as shown in a message: control characters as '?', long values cut.
std::string shown(const std::string& raw) {
  constexpr std::size_t kShownLength = 40;
  std::string text = raw.substr(0, std::min(raw.size(), kShownLength));
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  if (raw.size() > kShownLength) text += "...";
  return text;
}

std::string where(const std::string& fileName, int lineNumber) {
  return "Input error in " + fileName + ", line " + std::to_string(lineNumber) + ": ";
}

// The item of the record, counted from 1, with its type: "item 3 (a real)".
std::string itemText(const std::vector<FreeItem>& items, std::size_t index) {
  return "item " + std::to_string(index + 1) + " (" + std::string(typeName(items, index)) + ")";
}

// No line of an input deck comes near this; a longer one is not a deck.
constexpr std::size_t kLongestLine = 1000000;

}  // namespace

FreeFormatReader::FreeFormatReader(std::istream& in, std::string fileName, OutputFile* messageFile,
                                   OutputFile* console)
    : in_(&in), fileName_(std::move(fileName)), messageFile_(messageFile), console_(console) {}

// `line` -1: the message names no line of the file; 0: the file (empty).
void FreeFormatReader::stopOnInputError(const std::string& message, int line, const std::string& detail) const {
  for (OutputFile* out : {messageFile_, console_})
    if (out != nullptr && out->isOpen()) writeFreeLine(*out, {message});
  if (line < 0) throw FormatError{message, true, "", ""};
  throw FormatError{message, true, line > 0 ? fileName_ + ":" + std::to_string(line) : fileName_, detail};
}

void FreeFormatReader::stopAtLine(const std::string& detail, const std::string& said) const {
  stopOnInputError(where(fileName_, lineNumber_) + detail, lineNumber_, said.empty() ? detail : said);
}

void FreeFormatReader::checkUnread(const FreeRecordResult& result) const {
  if (onUnreadNumber && beginsWithNumber(result.unread)) onUnreadNumber(lineNumber_, result.unread);
}

// Reads up to the line feed. A device or a file without line ends (a
// directory, /dev/zero) must not make a line without end: a line longer
// than any input deck holds, or a read the system refuses, stops the run.
bool FreeFormatReader::readLine(std::string& line) {
  if (in_ == nullptr || !*in_) return false;
  line.clear();
  std::streambuf* buffer = in_->rdbuf();
  int c = std::char_traits<char>::eof();
  errno = 0;
  try {
    for (c = buffer->sbumpc(); c != std::char_traits<char>::eof() && c != '\n'; c = buffer->sbumpc()) {
      if (line.size() >= kLongestLine) {
        const std::string detail = "the line is longer than " + std::to_string(kLongestLine) + " characters";
        stopOnInputError(where(fileName_, lineNumber_ + 1) + detail, lineNumber_ + 1, detail);
      }
      line += static_cast<char>(c);
    }
  } catch (const std::ios_base::failure&) {
    const int error = errno;
    in_->setstate(std::ios::badbit);
    stopOnInputError("Error reading the file " + fileName_ + ".", 0,
                     std::string("the file cannot be read: ") + std::strerror(error != 0 ? error : EIO));
  }
  if (c == std::char_traits<char>::eof()) {
    in_->setstate(std::ios::eofbit);
    if (line.empty()) {
      in_->setstate(std::ios::failbit);
      return false;
    }
  }
  // A spreadsheet's "CSV UTF-8" starts the file with a byte order mark; it
  // is no part of the first line.
  if (lineNumber_ == 0 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  ++lineNumber_;
  // Lines ended by CR alone run together into one: said, never read as one.
  if (const std::size_t cr = line.find('\r'); cr != std::string::npos)
    stopAtLine("a carriage return (\\r) stands inside the line, at column " + std::to_string(cr + 1) +
               ": its lines must end with a line feed (LF or CR LF), not CR alone");
  return true;
}

bool FreeFormatReader::tryRead(const std::vector<FreeItem>& items) {
  const FreeRecordResult result =
      parseRecord(items, [this](std::string& line) { return readLine(line); });
  if (result.status == FreeRecordResult::Status::Unreadable) stopOnUnreadable(items, result);
  if (result.status != FreeRecordResult::Status::Complete) return false;
  checkUnread(result);
  return true;
}

void FreeFormatReader::read(const std::vector<FreeItem>& items) {
  const FreeRecordResult result =
      parseRecord(items, [this](std::string& line) { return readLine(line); });
  if (result.status == FreeRecordResult::Status::Complete) return checkUnread(result);
  if (result.status == FreeRecordResult::Status::Unreadable) stopOnUnreadable(items, result);
  const std::string expected(typeName(items, result.item));
  if (lineNumber_ == 0) {
    const std::string detail = "the file is empty, but " + expected + " was expected";
    stopOnInputError("Input error in " + fileName_ + ": " + detail, 0, detail);
  }
  stopAtLine("the file ended while " + itemText(items, result.item) + " was expected");
}

void FreeFormatReader::readFromText(const std::string& text, const std::vector<FreeItem>& items) {
  bool given = false;
  const FreeRecordResult result = parseRecord(items, [&](std::string& line) {
    if (given) return false;
    line = text;
    given = true;
    return true;
  });
  if (result.status == FreeRecordResult::Status::Complete) return;
  if (result.status == FreeRecordResult::Status::Unreadable) stopOnUnreadable(items, result);
  stopAtLine("the line ended while " + itemText(items, result.item) + " was expected");
}

void FreeFormatReader::stopOnUnreadable(const std::vector<FreeItem>& items,
                                        const FreeRecordResult& result) const {
  std::string normal;
  if (result.item < items.size() && normaliseReal(result.found, normal)) {
    const FreeItem::Kind kind = items[result.item].kind;
    if (kind == FreeItem::Kind::Real)
      stopAtLine("item " + std::to_string(result.item + 1) + " (a real), \"" + shown(result.found) +
                 "\", is beyond the range of single precision (about 3.4E+38)");
    if (kind == FreeItem::Kind::Double)
      stopAtLine("item " + std::to_string(result.item + 1) + " (a double precision real), \"" + shown(result.found) +
                 "\", is beyond the range of double precision (about 1.8E+308)");
  }
  stopAtLine("expected " + std::string(typeName(items, result.item)) + " as item " +
             std::to_string(result.item + 1) + ", found \"" + shown(result.found) + "\"");
}

// A work file is written, flushed and read back through the same stream:
// a write that failed there (a full disk) shows as a bad stream. It is
// announced on the console, as the writer does; after the stop the driver
// names every file that could not be written in the message file.
void FreeFormatReader::rewind() {
  lineNumber_ = 0;
  if (in_ == nullptr) return;
  if (in_->bad()) {
    const std::string message = "Error writing the file " + fileName_ + ".";
    if (console_ != nullptr && console_->isOpen()) writeFreeLine(*console_, {message});
    throw FormatError{message, true, "", "cannot write the file " + fileName_};
  }
  in_->clear();
  in_->seekg(0);
  if (in_->fail())
    stopOnInputError("Error rewinding the file " + fileName_ + ": it cannot be read again from its start.", 0,
                     "it cannot be read again from its start");
}
