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

// The text cut or padded with blanks to exactly width characters, so that an
// A item of that width shows it left-aligned.
std::string fitted(const std::string& text, size_t width);

// Free-format lines: one leading blank, then the texts as they stand.
void writeFreeLine(OutputFile& out, std::initializer_list<std::string_view> texts);
// A blank free-format line: one blank and the line end.
void writeBlankLine(OutputFile& out);
