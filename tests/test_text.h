#pragma once

// Text helpers shared by the tests: the lines of a written file, counting,
// padding, the content of a file.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Each line of a written file with its CR LF (the last one without, if the
// text does not end with a line end).
inline std::vector<std::string> linesWithEnds(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find("\r\n", start);
    end = end == std::string::npos ? text.size() : end + 2;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

// The text of each line of a written file, without its CR LF. Every line of
// such a file ends with CR LF: text after the last one fails the test.
inline std::vector<std::string> lineTexts(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "text after the last line end";
  return lines;
}

// Index of the first line equal to the given one, or -1.
inline int indexOf(const std::vector<std::string>& lines, const std::string& line) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == line) return static_cast<int>(i);
  return -1;
}

// How often a part occurs in a text (overlapping occurrences counted).
inline int occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A name filled with blanks (or cut) to a fixed width, as the records hold it.
inline std::string padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

// A case's description as the name of a parameterised test (letters and
// digits kept, every other run of characters one underscore), so that test
// lists show what each case is, never the bytes of its parameter.
inline std::string testName(const std::string& text) {
  std::string name;
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    else if (!name.empty() && name.back() != '_') name += '_';
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

// The whole content of a file (empty when it cannot be read).
inline std::string fileContent(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
