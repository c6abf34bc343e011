#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "format/output_file.h"

// One value handed to a layout: an integer (for I items), a real (for F
// items; a float widens exactly) or a text (for A items).
struct LayoutValue {
  enum class Kind { Integer, Real, Text };
  Kind kind;
  long long integer = 0;
  double real = 0.0;
  std::string text;

  LayoutValue(int v) : kind(Kind::Integer), integer(v) {}
  LayoutValue(long v) : kind(Kind::Integer), integer(v) {}
  LayoutValue(long long v) : kind(Kind::Integer), integer(v) {}
  LayoutValue(float v) : kind(Kind::Real), real(v) {}
  LayoutValue(double v) : kind(Kind::Real), real(v) {}
  LayoutValue(const char* v) : kind(Kind::Text), text(v) {}
  LayoutValue(std::string_view v) : kind(Kind::Text), text(v) {}
  LayoutValue(const std::string& v) : kind(Kind::Text), text(v) {}
  LayoutValue(char v) : kind(Kind::Text), text(1, v) {}
};

using LayoutValues = std::vector<LayoutValue>;

// Writes the values with a layout in the report notation, for example
//   writeLayout(report, "(9X,'VS = ',F5.1,' CM/S')", {vs});
// Each line ends with the file's line end; a layout ending in '$' leaves its
// last line open for the next write to the same file. Layouts are parsed
// once and cached.
void writeLayout(OutputFile& out, std::string_view layout, std::initializer_list<LayoutValue> values = {});
void writeLayout(OutputFile& out, std::string_view layout, const LayoutValues& values);

// The text a layout produces, lines joined by "\n" with no final line end
// ('$' has no effect). For tests and for callers that need the text itself.
std::string formatLayout(std::string_view layout, const LayoutValues& values);

// Parses a layout; a malformed one raises std::invalid_argument saying what
// is wrong and at which column. Layouts are otherwise parsed at their first
// write, so this lets a test check every layout text of the program at once.
void checkLayout(std::string_view layout);

// One data field of a record layout: the blanks the layout puts before it and
// the item itself (kind 'I' or 'F', width, decimals).
struct RecordField {
  int blanksBefore;
  char kind;
  int width;
  int decimals;
};

// The data fields of a record layout in record order, groups and counts
// written out. A record layout holds only nX, I and F items and groups of
// them; anything else (or a malformed layout) raises std::invalid_argument.
std::vector<RecordField> recordFields(std::string_view layout);

// The text cut or padded with blanks to exactly width characters, so that an
// A item of that width shows it left-aligned.
std::string fitted(const std::string& text, size_t width);

// Free-format lines: one leading blank, then the texts as they stand.
void writeFreeLine(OutputFile& out, std::initializer_list<std::string_view> texts);
// A blank free-format line: one blank and the line end.
void writeBlankLine(OutputFile& out);
