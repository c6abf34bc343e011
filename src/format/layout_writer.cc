/*
 * Turns a layout string and a list of values into lines of text and writes them to an OutputFile.
 * LayoutParser makes a tree of items from the string, and parsedLayout keeps that tree for later
 * calls on the same thread. LayoutRun walks the tree, takes the values in order and hands each to
 * a field function that appends its text to one string. writeText then sends that string to the
 * stream and checks that it was taken. An OutputFile carries its open line and pending blanks from
 * one call to the next, so a line kept open by '$' can be continued.
 */
#include "format/layout_writer.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "format/decimal_number.h"
#include "format/format_error.h"

namespace {

// ---------------------------------------------------------------------------
// A parsed layout

enum class ItemKind { Skip, Literal, Integer, Real, Text, Slash, Colon, Group };

// One node of the parsed tree. Only a Group fills items and only a Literal fills literal; the
// numeric members are read according to kind.
struct Item {
  ItemKind kind;
  int repeat = 1;    // group count, data item count, or the columns of nX
  int width = -1;    // I, F, A; -1 for A without a width
  int decimals = 0;  // F
  std::string literal;
  std::vector<Item> items;  // group contents
};

struct Layout {
  std::vector<Item> items;
  size_t reversionIndex = 0;  // where writing resumes when values remain
  bool keepLineOpen = false;  // ends with '$'
  bool hasDataItem = false;
};

Item makeItem(ItemKind kind, int repeat = 1, int width = -1) {
  Item item;
  item.kind = kind;
  item.repeat = repeat;
  item.width = width;
  return item;
}

// ---------------------------------------------------------------------------
// Parsing

class LayoutParser {
 public:
  explicit LayoutParser(std::string_view text) : text_(text) {}

  Layout parse() {
    Layout layout;
    skipBlanks();
    expect('(');
    // Besides returning the items, parseList sets hasDataItem on the layout for a data item at any
    // depth.
    layout.items = parseList(layout);
    expect(')');
    skipBlanks();
    if (pos_ != text_.size()) fail("text after the closing parenthesis");
    // Only groups of the outermost level count. (I3,2(F6.1,(I2)),A) gives index 1, so left-over
    // values resume at 2(F6.1,(I2)), repeat count included; without a group the index stays 0 and
    // the whole layout is used again.
    for (size_t i = 0; i < layout.items.size(); ++i)
      if (layout.items[i].kind == ItemKind::Group) layout.reversionIndex = i;
    return layout;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
  int depth_ = 0;

  [[noreturn]] void fail(const char* what) const {
    throw std::invalid_argument("Bad layout " + std::string(text_) + ": " + what + " at column " +
                                std::to_string(pos_ + 1));
  }
  void skipBlanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }
  bool atEnd() const { return pos_ >= text_.size(); }
  // The NUL given past the end equals no separator, digit or item letter, so callers can compare
  // without a bounds test.
  char peek() const { return atEnd() ? '\0' : text_[pos_]; }
  void expect(char c) {
    skipBlanks();
    if (peek() != c) fail("unexpected character");
    ++pos_;
  }
  bool isDigit() const { return peek() >= '0' && peek() <= '9'; }
  int number() {
    int value = 0;
    if (!isDigit()) fail("number expected");
    while (isDigit()) {
      value = value * 10 + (text_[pos_++] - '0');
      // Tested after each digit, so value is at most 100000 before the next multiplication and the
      // int cannot overflow.
      if (value > 100000) fail("number too large");
    }
    return value;
  }

  // Items up to the closing parenthesis of the current level; commas (and
  // blanks) between items are separators.
  std::vector<Item> parseList(Layout& layout) {
    std::vector<Item> items;
    for (;;) {
      skipBlanks();
      while (peek() == ',' || peek() == ' ') ++pos_;
      if (atEnd()) fail("missing closing parenthesis");
      if (peek() == ')') return items;
      if (peek() == '$') {
        ++pos_;
        // depth_ is above zero while parseItem reads a group. At the outer level '$' only sets a
        // flag and adds no item, so its place among the items does not matter.
        if (depth_ > 0) fail("'$' inside a group");
        layout.keepLineOpen = true;
        continue;
      }
      items.push_back(parseItem(layout));
    }
  }

  Item parseItem(Layout& layout) {
    int count = 1;
    // A count stands before its item: 3I5 gives repeat 3, and no count gives 1. A count of 0 is
    // accepted and makes the item write nothing.
    bool counted = isDigit();
    if (counted) count = number();
    skipBlanks();
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(peek())));
    if (c == '(') {
      ++pos_;
      ++depth_;
      Item group = makeItem(ItemKind::Group, count);
      group.items = parseList(layout);
      expect(')');
      --depth_;
      return group;
    }
    if (c == '\'' || c == '"') {
      Item literal = makeItem(ItemKind::Literal, count);
      literal.literal = quoted(c);
      return literal;
    }
    ++pos_;
    switch (c) {
      case 'X': return makeItem(ItemKind::Skip, count);
      case '/': return makeItem(ItemKind::Slash, count);
      case ':':
        if (counted) fail("count before ':'");
        return makeItem(ItemKind::Colon);
      case 'I': {
        Item item = makeItem(ItemKind::Integer, count, width());
        layout.hasDataItem = true;
        return item;
      }
      case 'F': {
        Item item = makeItem(ItemKind::Real, count, width());
        expect('.');
        item.decimals = number();
        if (item.decimals > 50) fail("too many decimals");
        layout.hasDataItem = true;
        return item;
      }
      case 'A': {
        Item item = makeItem(ItemKind::Text, count, isDigit() ? number() : -1);
        layout.hasDataItem = true;
        return item;
      }
      default:
        // Steps back over the character passed before the switch, so that the column in the
        // message points at the unknown item itself.
        --pos_;
        fail("unknown item");
    }
  }

  int width() {
    int w = number();
    if (w > 100) fail("numeric field wider than 100 columns");
    return w;
  }

  std::string quoted(char quote) {
    std::string text;
    ++pos_;
    for (;;) {
      if (atEnd()) fail("unterminated text");
      char c = text_[pos_++];
      if (c == quote) {
        // At this point peek() is the character after the quote, so 'it''s' is read as it's and
        // the text ends at the last quote.
        if (peek() != quote) return text;
        ++pos_;  // a doubled quote stands for one
      }
      text += c;
    }
  }
};

// Each distinct layout is parsed once per thread and kept for the run.
struct TextHash {
  using is_transparent = void;
  // A std::string key and a string_view of the same characters hash alike, which lets find take
  // the view without building a string first.
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

const Layout& parsedLayout(std::string_view text) {
  thread_local std::unordered_map<std::string, Layout, TextHash, std::equal_to<>> cache;
  auto found = cache.find(text);
  if (found != cache.end()) return found->second;
  // parse() finishes before the entry is made, so a bad layout throws and leaves nothing in the
  // cache. Elements of an unordered_map stay where they are when it grows, so references returned
  // earlier remain valid while the thread lives.
  return cache.emplace(std::string(text), LayoutParser(text).parse()).first->second;
}

// The data fields of record layout items; blanks collects the columns of
// nX items not yet put before a field.
void appendRecordFields(std::string_view layout, const std::vector<Item>& items, int& blanks,
                        std::vector<RecordField>& fields) {
  // blanks is shared by all levels of the recursion, so columns skipped at the end of a group go
  // to the next field wherever it stands. (2X,2(I3,1X),F5.1) gives I3 after 2 blanks, I3 after 1
  // and F5.1 after 1.
  for (const Item& item : items) {
    switch (item.kind) {
      case ItemKind::Skip: blanks += item.repeat; break;
      case ItemKind::Group:
        for (int r = 0; r < item.repeat; ++r) appendRecordFields(layout, item.items, blanks, fields);
        break;
      case ItemKind::Integer:
      case ItemKind::Real:
        for (int r = 0; r < item.repeat; ++r) {
          fields.push_back({blanks, item.kind == ItemKind::Integer ? 'I' : 'F', item.width, item.decimals});
          // Only the first copy has the blanks before it: 3X,2I5 gives one field after 3 blanks
          // and one after none.
          blanks = 0;
        }
        break;
      default:
        throw std::invalid_argument("Bad record layout " + std::string(layout) +
                                    ": only nX, I and F items and groups of them");
    }
  }
}

// ---------------------------------------------------------------------------
// Fields

void appendAsterisks(std::string& out, int width) { out.append(width > 0 ? width : 1, '*'); }

// Right-aligns a field's text in w columns (w = 0: the text as it is); a text
// too wide for the field gives asterisks.
void appendRightAligned(std::string& out, std::string_view text, int width) {
  if (width > 0 && static_cast<int>(text.size()) > width) return appendAsterisks(out, width);
  if (width > static_cast<int>(text.size())) out.append(width - text.size(), ' ');
  out.append(text);
}

// Takes blanks off both ends and accepts the text only if the number fills all that is left: " 12
// " gives 12, while "12x" and a blank text are refused. number may have been changed even when the
// result is false, so it must not be used then.
bool textToNumber(std::string_view text, double& number) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  text = text.substr(first, text.find_last_not_of(' ') + 1 - first);
  return leadingNumber(text, number) == text.size();
}

void appendInteger(std::string& out, long long value, int width) {
  // The longest value, the smallest long long, takes 20 characters with its sign, so to_chars
  // cannot run out of room.
  char digits[24];
  auto result = std::to_chars(digits, digits + sizeof digits, value);
  appendRightAligned(out, std::string_view(digits, result.ptr - digits), width);
}

void appendIntegerField(std::string& out, const LayoutValue& value, int width) {
  double real = value.real;
  switch (value.kind) {
    case LayoutValue::Kind::Integer: return appendInteger(out, value.integer, width);
    case LayoutValue::Kind::Text:
      if (!textToNumber(value.text, real)) return appendAsterisks(out, width);
      break;
    case LayoutValue::Kind::Real: break;
  }
  // A real for an integer field is truncated toward zero.
  if (!std::isfinite(real) || std::fabs(real) >= 9.2e18) return appendAsterisks(out, width);
  // The bound tested above lies just below 2^63 (about 9.223e18). Without it this cast would be
  // undefined for larger values, infinities and NaN.
  appendInteger(out, static_cast<long long>(real), width);
}

// Fixed-point: rounded as printf does (exact binary value, ties to even; a
// negative value rounding to zero keeps its sign). The zero before the point
// is dropped only when the field has no room for it.
void appendFixed(std::string& out, double value, int width, int decimals) {
  if (std::isnan(value)) return appendRightAligned(out, "NaN", width);
  if (std::isinf(value)) return appendRightAligned(out, value < 0 ? "-Inf" : "Inf", width);
  // Such a value has at least 101 digits before the point, and the parser allows no field wider
  // than 100 columns. With width 0 it gives a single asterisk.
  if (std::fabs(value) >= 1e100) return appendAsterisks(out, width);
  std::string text = fixedPointText(value, decimals);
  // printf writes no point when there are no decimals, but the field shows one: 12 in F4.0 is "
  // 12.".
  if (decimals == 0) text += '.';
  // 0.25 in F3.2 becomes ".25" and fits. -0.25 becomes "-.25", still four characters, so
  // appendRightAligned fills the field with asterisks.
  if (width > 0 && static_cast<int>(text.size()) > width) {
    if (text.compare(0, 2, "0.") == 0) text.erase(0, 1);
    else if (text.compare(0, 3, "-0.") == 0) text.erase(1, 1);
  }
  appendRightAligned(out, text, width);
}

void appendRealField(std::string& out, const LayoutValue& value, int width, int decimals) {
  double real = value.real;
  if (value.kind == LayoutValue::Kind::Integer) real = static_cast<double>(value.integer);
  if (value.kind == LayoutValue::Kind::Text && !textToNumber(value.text, real))
    return appendAsterisks(out, width);
  appendFixed(out, real, width, decimals);
}

std::string numberAsText(const LayoutValue& value) {
  if (value.kind == LayoutValue::Kind::Integer) return std::to_string(value.integer);
  return sixDigitText(value.real);
}

// Aw: right-aligned when shorter, the leftmost w characters when longer.
void appendTextField(std::string& out, const LayoutValue& value, int width) {
  std::string converted;
  std::string_view text = value.text;
  // converted owns the characters that text then points to, so it has to live until the append
  // below.
  if (value.kind != LayoutValue::Kind::Text) text = converted = numberAsText(value);
  if (width < 0) return out.append(text), void();
  // Text that is too long is cut, not replaced by asterisks, and this holds for numbers too:
  // 1234567 in A4 gives "1234".
  if (static_cast<int>(text.size()) >= width) return out.append(text.substr(0, width)), void();
  out.append(width - text.size(), ' ');
  out.append(text);
}

// ---------------------------------------------------------------------------
// Writing

// Walks a layout over the values, appending lines to `text`. Blanks of nX
// stay pending until something is written after them on the same line.
class LayoutRun {
 public:
  // The layout, the values and the text are held by reference and must outlive the run. The last
  // two arguments continue a line left open by an earlier write.
  LayoutRun(const Layout& layout, const LayoutValues& values, std::string& text, std::string_view lineEnd,
            int pendingBlanks, int column)
      : layout_(layout), values_(values), text_(text), lineEnd_(lineEnd), pending_(pendingBlanks),
        column_(column) {}

  void run() {
    // With (I3,(F5.1)) and the values 1, 2.5 and 3.5, this pass writes "  1  2.5" and the loop
    // adds a second line, "  3.5". The last line is left without its end, which the caller adds if
    // it wants one.
    writeItems(layout_.items, 0);
    while (!stopped_ && next_ < values_.size() && layout_.hasDataItem) {
      // Values remain: a new line from the last outermost group (or the start).
      size_t before = next_;
      endLine();
      writeItems(layout_.items, layout_.reversionIndex);
      // Without this test (I3,('x')) with two values would add lines for ever, since the part
      // written again never advances next_.
      if (next_ == before) break;  // that part of the layout takes no values
    }
  }

  void endLine() {
    text_.append(lineEnd_);
    // Blanks still pending are dropped, so nX at the end of a line leaves no trailing blanks.
    pending_ = 0;
    column_ = 0;
  }
  int pendingBlanks() const { return pending_; }
  int column() const { return column_; }

 private:
  const Layout& layout_;
  const LayoutValues& values_;
  std::string& text_;
  std::string_view lineEnd_;
  int pending_;
  int column_;
  size_t next_ = 0;
  // Once set, no further item is written and run() adds no more lines.
  bool stopped_ = false;

  void writeItems(const std::vector<Item>& items, size_t from) {
    for (size_t i = from; i < items.size() && !stopped_; ++i) writeItem(items[i]);
  }

  void writeItem(const Item& item) {
    switch (item.kind) {
      case ItemKind::Skip: pending_ += item.repeat; return;
      case ItemKind::Slash:
        for (int r = 0; r < item.repeat; ++r) endLine();
        return;
      // Ends the output here if no value is left, before any literal that follows: 3(I2,:,',')
      // with the values 1 and 2 gives " 1, 2" without a comma at the end.
      case ItemKind::Colon: stopped_ = next_ >= values_.size(); return;
      case ItemKind::Literal:
        for (int r = 0; r < item.repeat; ++r) put(item.literal);
        return;
      case ItemKind::Group:
        for (int r = 0; r < item.repeat && !stopped_; ++r) writeItems(item.items, 0);
        return;
      default:
        // Integer, Real and Text items come here, and each repeat takes a value of its own.
        for (int r = 0; r < item.repeat && !stopped_; ++r) writeData(item);
    }
  }

  void writeData(const Item& item) {
    // The run stops only when a data item finds no value, so literals before that item are still
    // written: (I3,' m',I3) with the value 1 gives "  1 m".
    if (next_ >= values_.size()) {
      stopped_ = true;
      return;
    }
    const LayoutValue& value = values_[next_++];
    flushPending();
    // Taken after flushPending, which has already added the blanks to column_; measured earlier,
    // they would be counted twice.
    size_t start = text_.size();
    if (item.kind == ItemKind::Integer) appendIntegerField(text_, value, item.width);
    else if (item.kind == ItemKind::Real) appendRealField(text_, value, item.width, item.decimals);
    else appendTextField(text_, value, item.width);
    column_ += static_cast<int>(text_.size() - start);
  }

  void put(std::string_view literal) {
    flushPending();
    text_.append(literal);
    column_ += static_cast<int>(literal.size());
  }

  void flushPending() {
    text_.append(pending_, ' ');
    column_ += pending_;
    pending_ = 0;
  }
};

// A failed stream (full disk, closed device) stops the run; the console is
// told by whoever catches the error, unless the console is what failed.
void checkWritten(OutputFile& out) {
  // Output may be buffered, so a failure can show at a later line than the one that was lost.
  if (!out.stream->fail()) return;
  throw FormatError{"Error writing the file " + out.name + ".", out.name == "console", "",
                    out.name == "console" ? "cannot write to standard output" : "cannot write the file " + out.name};
}

// Both callers test isOpen() first and update lineOpen before the call, because the flush below
// depends on it.
void writeText(OutputFile& out, const std::string& text) {
  out.stream->write(text.data(), static_cast<std::streamsize>(text.size()));
  // Progress and error lines are pushed out at once, so that a person
  // watching (or a run that is killed) sees every line written so far.
  if (out.flushEachLine && !out.lineOpen) out.stream->flush();
  checkWritten(out);
}

}  // namespace

void writeLayout(OutputFile& out, std::string_view layout, std::initializer_list<LayoutValue> values) {
  thread_local LayoutValues list;
  list.assign(values.begin(), values.end());
  writeLayout(out, layout, list);
}

void writeLayout(OutputFile& out, std::string_view layout, const LayoutValues& values) {
  if (!out.isOpen()) return;
  const Layout& parsed = parsedLayout(layout);
  thread_local std::string text;
  text.clear();
  // Blanks left by an open line come before this call's first text: ('a',2X,$) followed by ('b')
  // gives "a  b".
  int pending = out.lineOpen ? out.pendingBlanks : 0;
  int column = out.lineOpen ? out.column : 0;
  LayoutRun run(parsed, values, text, out.lineEnd, pending, column);
  run.run();
  out.lineOpen = parsed.keepLineOpen;
  if (parsed.keepLineOpen) {
    out.pendingBlanks = run.pendingBlanks();
    out.column = run.column();
  } else {
    // run() leaves its last line unended, so the line end is added here, and any blanks pending at
    // that point are dropped.
    run.endLine();
    out.pendingBlanks = 0;
    out.column = 0;
  }
  writeText(out, text);
}

// Parses only for the std::invalid_argument that a bad layout raises; the result is neither kept
// nor cached.
void checkLayout(std::string_view layout) { LayoutParser(layout).parse(); }

std::vector<RecordField> recordFields(std::string_view layout) {
  const Layout parsed = LayoutParser(layout).parse();
  if (parsed.keepLineOpen)
    throw std::invalid_argument("Bad record layout " + std::string(layout) + ": a record ends its line");
  std::vector<RecordField> fields;
  int blanks = 0;
  // Blanks after the last field stay in the local count and appear in no RecordField.
  appendRecordFields(layout, parsed.items, blanks, fields);
  return fields;
}

std::string formatLayout(std::string_view layout, const LayoutValues& values) {
  std::string text;
  // Lines are separated by "\n" but the last one gets no line end, with or without '$' in the
  // layout.
  LayoutRun run(parsedLayout(layout), values, text, "\n", 0, 0);
  run.run();
  return text;
}

void writeFreeLine(OutputFile& out, std::initializer_list<std::string_view> texts) {
  if (!out.isOpen()) return;
  std::string text(1, ' ');
  for (std::string_view part : texts) text.append(part);
  text.append(out.lineEnd);
  // If a layout with '$' left the line open, this text follows on that same line and ends it;
  // blanks still pending there are dropped.
  out.lineOpen = false;
  out.pendingBlanks = 0;
  out.column = 0;
  writeText(out, text);
}

// The empty list still gets the leading blank, so the line holds one space before its end.
void writeBlankLine(OutputFile& out) { writeFreeLine(out, {}); }

// Cuts or pads on the right to exactly width characters: "abc" to width 5 gives "abc  ", to width
// 2 "ab".
std::string fitted(const std::string& text, size_t width) {
  std::string out = text.substr(0, width);
  out.resize(width, ' ');
  return out;
}
