/*
 * Runs FreeFormatReader over short texts held in string streams and checks the values, line
 * numbers and stop messages that come back. Most cases pass through readRecord, which reads one
 * five-item record; stopMessage calls it too and turns a FormatError into its reason text. The
 * other tests drive a reader directly, because what they check is state kept between calls: the
 * current line, the rewind and the end of the file. The last two take the reader out of a TestRun,
 * where a stop is also written to the message file and the console.
 */
#include "format/free_format_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "format/format_error.h"
#include "test_run.h"

namespace {

// One record of the shape every case below reads: an integer, a real, a
// double, a text of 6 and a one-character text. Items start at "previous"
// values so that null values and slashes show.
struct Record {
  int i = -1;
  float r = -1.0f;
  double d = -1.0;
  // Six characters, the length readRecord asks for, so an item left alone compares equal to "prev
  // " and cannot be mistaken for a padded new value.
  std::string t = "prev  ";
  std::string c = "p";
};

// Builds a new stream and reader for each call, so the count of lines starts afresh and no case
// can affect another. A FormatError is not caught here: stopMessage relies on it passing through,
// and linesRead is then left unset.
Record readRecord(const std::string& input, int* linesRead = nullptr) {
  std::istringstream in(input);
  FreeFormatReader reader(in, "site.inp");
  Record rec;
  reader.read({FreeItem::integer(rec.i), FreeItem::real(rec.r), FreeItem::dbl(rec.d),
               FreeItem::text(rec.t, 6), FreeItem::text(rec.c, 1)});
  if (linesRead != nullptr) *linesRead = reader.lineNumber();
  return rec;
}

struct RecordCase {
  const char* rule;
  const char* input;
  int i;
  float r;
  double d;
  const char* t;
  const char* c;
};

// A repeat count runs across items of different types. In "3*4 2*ab" the three 4s fill i, r and d,
// then ab goes to t, padded to six, and to c, cut to "a". A count with no value skips items: "7 2*
// abc X" leaves r and d at -1. A slash ends the whole record, even inside an unquoted text: "ab/cd
// X" gives t "ab" and leaves c at "p".
const RecordCase kRecordCases[] = {
    {"blanks", "1 2.5 3.25 abc X", 1, 2.5f, 3.25, "abc   ", "X"},
    {"commas with blanks around them", "1 , 2.5,3.25 ,abc, X", 1, 2.5f, 3.25, "abc   ", "X"},
    {"several lines and a trailing comment", "1 2.5\n\n   \n3.25 abc\nX rest ignored", 1, 2.5f, 3.25, "abc   ", "X"},
    {"CR LF line ends", "1 2.5\r\n3.25 abc X\r\n", 1, 2.5f, 3.25, "abc   ", "X"},
    {"tab as a blank", "1\t2.5\t3.25 abc X", 1, 2.5f, 3.25, "abc   ", "X"},
    {"slash keeps the rest", "7 8.5 / 9 zzz Q", 7, 8.5f, -1.0, "prev  ", "p"},
    {"slash right after a value", "7/", 7, -1.0f, -1.0, "prev  ", "p"},
    {"leading comma is a null", ",8.5 9 abc X", -1, 8.5f, 9.0, "abc   ", "X"},
    {"two commas are a null", "7,,9,,X", 7, -1.0f, 9.0, "prev  ", "X"},
    {"comma at line end is a separator", "7,\n8.5,\n9 abc X", 7, 8.5f, 9.0, "abc   ", "X"},
    {"repeat count", "3*4 2*ab", 4, 4.0f, 4.0, "ab    ", "a"},
    {"repeat count of nulls", "7 2* abc X", 7, -1.0f, -1.0, "abc   ", "X"},
    {"repeat nulls before a comma", "2*,9 abc X", -1, -1.0f, 9.0, "abc   ", "X"},
    {"repeat beyond the record", "99999999*5", 5, 5.0f, 5.0, "5     ", "5"},
    {"huge repeat of nulls", "99999999999999999999*", -1, -1.0f, -1.0, "prev  ", "p"},
    {"signed integer and exponents", "-12 1.5D2 -3e-1 abc X", -12, 150.0f, -0.3, "abc   ", "X"},
    {"real forms", "+3 .5 5. abc X", 3, 0.5f, 5.0, "abc   ", "X"},
    {"integer for a real", "1 2 3 abc X", 1, 2.0f, 3.0, "abc   ", "X"},
    {"double keeps its precision", "1 0.1 0.1 a X", 1, 0.1f, 0.1, "a     ", "X"},
    {"quoted text with blank, comma, slash", "1 2 3 'a b,/' X", 1, 2.0f, 3.0, "a b,/ ", "X"},
    {"double quotes and doubled delimiter", "1 2 3 \"it\"\"s\" 'I''m'", 1, 2.0f, 3.0, "it\"s  ", "I"},
    {"text cut to its length", "1 2 3 abcdefgh CO", 1, 2.0f, 3.0, "abcdef", "C"},
    {"empty quoted text", "1 2 3 '' X", 1, 2.0f, 3.0, "      ", "X"},
    {"unquoted text ends at slash", "1 2 3 ab/cd X", 1, 2.0f, 3.0, "ab    ", "p"},
    {"repeated quoted text", "1 2 3 2*'x y'", 1, 2.0f, 3.0, "x y   ", "x"},
};

TEST(FreeFormatReader, ReadsRecordsByEveryRule) {
  for (const RecordCase& c : kRecordCases) {
    SCOPED_TRACE(c.rule);
    const Record rec = readRecord(c.input);
    EXPECT_EQ(rec.i, c.i);
    // Compared exactly, without a tolerance: the reader must give the same nearest value as the
    // compiler does for the literal in the table.
    EXPECT_EQ(rec.r, c.r);
    EXPECT_EQ(rec.d, c.d);
    // The whole string is compared, so the padding blanks count as well.
    EXPECT_EQ(rec.t, c.t);
    EXPECT_EQ(rec.c, c.c);
  }
}

TEST(FreeFormatReader, EachReadStartsOnANewLineAndCountsLines) {
  std::istringstream in("1 2 3 ignored\n\n4\r\n5\nlast line\n");
  FreeFormatReader reader(in, "site.inp");
  int a = 0, b = 0;
  reader.read({FreeItem::integer(a)});
  EXPECT_EQ(a, 1);
  EXPECT_EQ(reader.lineNumber(), 1);
  reader.read({FreeItem::integer(a), FreeItem::integer(b)});
  EXPECT_EQ(a, 4);
  EXPECT_EQ(b, 5);
  EXPECT_EQ(reader.lineNumber(), 4);
  std::string line;
  ASSERT_TRUE(reader.readLine(line));
  EXPECT_EQ(line, "last line");
  EXPECT_EQ(reader.lineNumber(), 5);
  EXPECT_FALSE(reader.readLine(line));

  // Comes after a readLine that failed at the end of the file, so rewind must also make an
  // exhausted stream readable again, not just set the count to 0.
  reader.rewind();
  EXPECT_EQ(reader.lineNumber(), 0);
  reader.read({FreeItem::integer(a), FreeItem::integer(b)});
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
}

TEST(FreeFormatReader, FloatsAreTheNearestSinglePrecisionValue) {
  // Just below the midpoint between 0.1f and the next float: read directly it
  // is 0.1f; through double it would become the midpoint and round up.
  const Record rec = readRecord("1 0.1000000052154064178466796874999999 0 a X");
  // 0.1f is 0x3DCCCCCD, whose last bit is odd, so a tie at the midpoint would go to the even
  // neighbour above it.
  EXPECT_EQ(rec.r, 0.1f);
}

// An early end gives false here, where read throws. Lines holding only blanks count as no data.
TEST(FreeFormatReader, TryReadReportsAnEarlyEndOfFile) {
  int a = 0, b = 0;
  std::istringstream empty("");
  EXPECT_FALSE(FreeFormatReader(empty, "site.inp").tryRead({FreeItem::integer(a)}));
  std::istringstream blanks("\n   \r\n");
  EXPECT_FALSE(FreeFormatReader(blanks, "site.inp").tryRead({FreeItem::integer(a)}));
  std::istringstream half("3\n");
  EXPECT_FALSE(FreeFormatReader(half, "site.inp").tryRead({FreeItem::integer(a), FreeItem::integer(b)}));
  // The items read before the end keep their new values, so a false result does not mean that the
  // variables are untouched.
  EXPECT_EQ(a, 3);
}

// Only FormatError is turned into text; another exception would reach the test and fail it. "no
// stop" differs from the expected messages, so a value wrongly accepted shows up in the
// comparison.
std::string stopMessage(const std::string& input) {
  try {
    readRecord(input);
  } catch (const FormatError& error) {
    return error.reason;
  }
  return "no stop";
}

TEST(FreeFormatReader, UnreadableValuesAndEarlyEndsNameFileLineAndItem) {
  const struct {
    const char* input;
    const char* message;
  } cases[] = {
      {"A5", "Input error in site.inp, line 1: expected an integer as item 1, found \"A5\""},
      {"1.5", "Input error in site.inp, line 1: expected an integer as item 1, found \"1.5\""},
      {"2147483648", "Input error in site.inp, line 1: expected an integer as item 1, found \"2147483648\""},
      {"'7'", "Input error in site.inp, line 1: expected an integer as item 1, found \"'7'\""},
      {"0*7", "Input error in site.inp, line 1: expected an integer as item 1, found \"0*7\""},
      {"1\n\n2*1.5E", "Input error in site.inp, line 3: expected a real as item 2, found \"1.5E\""},
      {"1 2 1.5Q", "Input error in site.inp, line 1: expected a double precision real as item 3, found \"1.5Q\""},
      {"1 1e99", "Input error in site.inp, line 1: item 2 (a real), \"1e99\", is beyond the range of single "
                 "precision (about 3.4E+38)"},
      {"1 2 -1D309", "Input error in site.inp, line 1: item 3 (a double precision real), \"-1D309\", is beyond the "
                     "range of double precision (about 1.8E+308)"},
      // Lines ended by CR alone: the first line runs on over the others.
      {"1\r2 3\r4 'x'\r", "Input error in site.inp, line 1: a carriage return (\\r) stands inside the line, at "
                          "column 2: its lines must end with a line feed (LF or CR LF), not CR alone"},
      {"1 2\n3\n\n", "Input error in site.inp, line 3: the file ended while item 4 (a text) was expected"},
      {"", "Input error in site.inp: the file is empty, but an integer was expected"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(stopMessage(c.input), c.message);
  }
}

TEST(FreeFormatReader, ShowsControlCharactersAndLongValuesSafely) {
  // The length 3 is needed: built from the bare literal, the string would end at the NUL and hold
  // only "x".
  EXPECT_EQ(stopMessage(std::string("x\0y", 3)),
            "Input error in site.inp, line 1: expected an integer as item 1, found \"x?y\"");
  EXPECT_EQ(stopMessage(std::string(100, '9')),
            "Input error in site.inp, line 1: expected an integer as item 1, found \"" + std::string(40, '9') + "...\"");
}

TEST(FreeFormatReader, InputErrorGoesToMessageFileAndConsole) {
  TestRun run;
  run.setMainInput("1\nA5\n");
  int a = 0;
  run.state.files.mainInput.read({FreeItem::integer(a)});
  EXPECT_THROW(run.state.files.mainInput.read({FreeItem::integer(a)}), FormatError);
  const std::string line = " Input error in tarnk.inp, line 2: expected an integer as item 1, found \"A5\"";
  EXPECT_EQ(run.messages.str(), line + "\r\n");
  EXPECT_EQ(run.console.str(), line + "\n");
}

TEST(FreeFormatReader, ReadsARecordConfinedToAText) {
  TestRun run;
  run.setMainInput("line one\n1 C\n");
  FreeFormatReader& reader = run.state.files.mainInput;
  std::string line;
  reader.readLine(line);
  reader.readLine(line);
  int tier = 0;
  std::string mode;
  float weight = 0;
  // The appended 28 acts as a default: "1 C" becomes "1 C 28" and fills all three items. Had the
  // line held its own weight, the record would be complete before the 28 was reached.
  reader.readFromText(line + " 28", {FreeItem::integer(tier), FreeItem::text(mode, 1), FreeItem::real(weight)});
  EXPECT_EQ(tier, 1);
  EXPECT_EQ(mode, "C");
  EXPECT_EQ(weight, 28.0f);

  try {
    reader.readFromText("1 C", {FreeItem::integer(tier), FreeItem::text(mode, 1), FreeItem::real(weight)});
    FAIL() << "no stop";
  } catch (const FormatError& error) {
    EXPECT_EQ(error.reason, "Input error in tarnk.inp, line 2: the line ended while item 3 (a real) was expected");
  }
  EXPECT_EQ(reader.lineNumber(), 2);
}

}  // namespace
