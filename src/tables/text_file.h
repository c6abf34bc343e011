#pragma once

#include <cstddef>
#include <string>

// Far more than any site file, table, settings file or observations file of
// a year of hours: what is longer is not one (/dev/zero would be read until
// memory ran out).
constexpr std::size_t kLargestTextFile = std::size_t(64) << 20;

// A file read whole, or why it could not be: fault names the file as
// "the WHAT PATH" and says what is wrong, in the words a stop gives.
struct TextFile {
  std::string text;   // byte for byte, less a leading byte order mark
  std::string fault;  // empty when the file was read
};

// Reads the file at path whole. A folder, a file that cannot be opened or
// read, and one longer than kLargestTextFile are faults. A spreadsheet's
// "CSV UTF-8" starts with a byte order mark; it is no part of the text.
TextFile readTextFile(const std::string& path, const std::string& what);
