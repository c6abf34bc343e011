#pragma once

#include <functional>
#include <istream>
#include <string>
#include <vector>

struct OutputFile;
struct FreeRecordResult;

// One item of a free-format read: where the value goes and what type it has.
struct FreeItem {
  enum class Kind { Integer, Real, Double, Text };
  Kind kind;
  void* target;
  int length = 0;  // text items: the item's length in characters

  static FreeItem integer(int& v) { return {Kind::Integer, &v, 0}; }
  static FreeItem real(float& v) { return {Kind::Real, &v, 0}; }
  static FreeItem dbl(double& v) { return {Kind::Double, &v, 0}; }
  // Text of n characters: cut to n or padded with blanks on the right.
  static FreeItem text(std::string& v, int n) { return {Kind::Text, &v, n}; }
};

// Reads free-format records from a stream. A read starts at the next line,
// takes values (separators, quotes, slash, null values, r*value) until every
// item has one, and ignores the rest of its last line.
//
// An unreadable value or an end of file before the record is complete stops
// the run: the reader writes "Input error in NAME, line N: expected ..., found ..."
// (or "Input error in NAME, line N: the file ended while ... was expected") to
// the message file and the console it was given, when open, then raises
// FormatError.
class FreeFormatReader {
 public:
  FreeFormatReader() = default;
  // Input errors are written to messageFile and console (either may be null).
  FreeFormatReader(std::istream& in, std::string fileName, OutputFile* messageFile = nullptr,
                   OutputFile* console = nullptr);

  // Reads one record. Stops the run on an unreadable value or end of file.
  void read(const std::vector<FreeItem>& items);
  // Like read, but returns false (items partly filled) when the file ends
  // before the record is complete. Unreadable values still stop the run.
  bool tryRead(const std::vector<FreeItem>& items);
  // Reads the next whole line as plain text (no line end). Returns false at end of file.
  bool readLine(std::string& line);
  // Reads one record from the given text alone (the pollutant line);
  // running out of text before every item has a value is an input error.
  void readFromText(const std::string& text, const std::vector<FreeItem>& items);

  // Back to the first line of the stream.
  void rewind();

  int lineNumber() const { return lineNumber_; }
  const std::string& fileName() const { return fileName_; }

  // Stops the run on an input error at the line last read: writes
  // "Input error in NAME, line N: DETAIL" as a read error does.
  // `said`, when given, is the standard-error line's reason in place of `detail`.
  [[noreturn]] void stopAtLine(const std::string& detail, const std::string& said = "") const;

  // Told of the text left unread at the end of a record (read or tryRead,
  // not readFromText) when it begins with a number: a decimal comma ("0,5"
  // reads 0 and leaves 5) or one value too many. Text after a slash, and
  // other text such as a comment, is left unread without a word.
  std::function<void(int line, const std::string& unread)> onUnreadNumber;

 private:
  std::istream* in_ = nullptr;
  std::string fileName_;
  OutputFile* messageFile_ = nullptr;
  OutputFile* console_ = nullptr;
  int lineNumber_ = 0;  // number of the last line read

  [[noreturn]] void stopOnInputError(const std::string& message, int line = -1,
                                     const std::string& detail = "") const;
  void checkUnread(const FreeRecordResult& result) const;
  [[noreturn]] void stopOnUnreadable(const std::vector<FreeItem>& items,
                                     const FreeRecordResult& result) const;
};
