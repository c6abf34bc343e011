/*
 * Checks the layout writer from the text it makes up to the bytes it puts in a file. The
 * parameterised suites pass a layout and its values to formatLayout, which returns the lines as
 * one string, and compare the result exactly. The later tests use writeLayout and its companions
 * on an OutputFile over a string stream, where line ends, a line left open and blanks still
 * pending are carried in the OutputFile from one call to the next. The rest covers recordFields,
 * malformed layouts and a stream that refuses to write.
 */
#include "format/layout_writer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include "format/format_error.h"
#include "test_text.h"

namespace {

// One call of formatLayout with its expected result. The text in what also becomes the test's name
// through caseName, so it must differ from the others in the same suite.
struct LayoutCase {
  const char* what;
  const char* layout;
  LayoutValues values;
  std::string expected;  // lines joined by "\n"
};

std::string blanks(int n) { return std::string(n, ' '); }

class LayoutCases : public ::testing::TestWithParam<LayoutCase> {};

// The result has no line end after its last line, so an expected text that ends in "\n" means that
// an empty line follows.
TEST_P(LayoutCases, FormatsAsPrinted) {
  const LayoutCase& c = GetParam();
  EXPECT_EQ(formatLayout(c.layout, c.values), c.expected) << c.what << ": " << c.layout;
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, so the free wording
// of what has to go through testName first.
std::string caseName(const ::testing::TestParamInfo<LayoutCase>& info) { return testName(info.param.what); }

// A number that does not fit fills its field with stars instead of being cut: 100 needs three
// places in I2 and gives "**". The minus sign takes a place too, so -10 overflows I2 while -12
// just fits I3.
INSTANTIATE_TEST_SUITE_P(Integers, LayoutCases, ::testing::Values(
    LayoutCase{"right-aligned", "(I4)", {42}, "  42"},
    LayoutCase{"zero is one digit", "(I3)", {0}, "  0"},
    LayoutCase{"minus sign before the first digit", "(I4)", {-7}, "  -7"},
    LayoutCase{"exactly fills the field", "(I3)", {-12}, "-12"},
    LayoutCase{"I2 of 100 overflows", "(I2)", {100}, "**"},
    LayoutCase{"negative overflow", "(I2)", {-10}, "**"},
    LayoutCase{"real truncated toward zero", "(I4,I4)", {7.9, -7.9}, "   7  -7"},
    LayoutCase{"numeric text read as number", "(I4)", {" 12"}, "  12"},
    LayoutCase{"text that is no number", "(I3)", {"AB"}, "***"}), caseName);

// Rounding comes before the check of the width: 99.96 under F4.1 becomes 100.0, five characters,
// and overflows. The zero before the point is the one character that may be given up: 0.5 is
// "0.50" in F4.2 but ".50" in F3.2. Ties are judged on the exact binary value: 0.25 is a true tie
// and goes to the even 0.2, while 1.005 is stored slightly below the tie and gives 1.00.
INSTANTIATE_TEST_SUITE_P(Reals, LayoutCases, ::testing::Values(
    LayoutCase{"F7.2 of 0.5 keeps the zero", "(F7.2)", {0.5}, "   0.50"},
    LayoutCase{"F6.0 of 12.0 writes the point", "(F6.0)", {12.0}, "   12."},
    LayoutCase{"F7.2 of zero", "(F7.2)", {0.0}, "   0.00"},
    LayoutCase{"F7.2 of 123456.7 overflows", "(F7.2)", {123456.7}, "*******"},
    LayoutCase{"zero kept when it just fits", "(F4.2)", {0.5}, "0.50"},
    LayoutCase{"zero dropped when no room", "(F3.2)", {0.5}, ".50"},
    LayoutCase{"negative, zero dropped", "(F4.2)", {-0.5}, "-.50"},
    LayoutCase{"negative with room", "(F6.2)", {-1.256}, " -1.26"},
    LayoutCase{"negative rounding to zero keeps sign", "(F7.2)", {-0.001}, "  -0.00"},
    LayoutCase{"exact tie to even, down", "(F5.1)", {0.25}, "  0.2"},
    LayoutCase{"exact tie to even, up", "(F5.1)", {0.75}, "  0.8"},
    LayoutCase{"binary value just below the tie", "(F5.2)", {1.005}, " 1.00"},
    LayoutCase{"float widened exactly", "(F10.7)", {0.1f}, " 0.1000000"},
    LayoutCase{"d = 0 rounds", "(F4.0)", {2.5}, "  2."},
    LayoutCase{"d = 0 of a small value", "(F4.0)", {0.3}, "  0."},
    LayoutCase{"rounding carries into the width", "(F4.1)", {99.96}, "****"},
    LayoutCase{"integer value written as real", "(F6.2)", {3}, "  3.00"},
    LayoutCase{"numeric text", "(F5.1)", {"2.25"}, "  2.2"},
    LayoutCase{"huge value", "(F8.2)", {1e300}, "********"}), caseName);

// Texts never overflow into stars: a long one loses its right end and a short one gets blanks on
// its left. A without a width takes the length of the value, which for an empty text is nothing at
// all.
INSTANTIATE_TEST_SUITE_P(Texts, LayoutCases, ::testing::Values(
    LayoutCase{"shorter text right-aligned", "(A5)", {"ab"}, "   ab"},
    LayoutCase{"longer text keeps its left part", "(A3)", {"abcdef"}, "abc"},
    LayoutCase{"A at its own length", "('[',A,']')", {" x "}, "[ x ]"},
    LayoutCase{"empty text under A", "(',',A,',')", {""}, ",,"},
    LayoutCase{"character value", "(A1,'x')", {'\f'}, "\fx"},
    LayoutCase{"number under A", "(A,1X,A)", {12, 2.5}, "12 2.5"}), caseName);

// Blanks from nX are held back until something is written after them, so those before a slash or
// the end of the layout vanish. In the nested case the outer group runs twice, each time taking
// three values: 1.2.3 and then 4.5.6, with nothing between them.
INSTANTIATE_TEST_SUITE_P(Positioning, LayoutCases, ::testing::Values(
    LayoutCase{"nX before text", "(3X,'a')", {}, "   a"},
    LayoutCase{"trailing nX not written", "('a',5X)", {}, "a"},
    LayoutCase{"nX before slash not written", "('a',5X,/,'b')", {}, "a\nb"},
    LayoutCase{"doubled quote", "('it''s',1X,'\"ok\"')", {}, "it's \"ok\""},
    LayoutCase{"slash at start", "(/,'a')", {}, "\na"},
    LayoutCase{"slash in the middle", "('a',/,'b')", {}, "a\nb"},
    LayoutCase{"two slashes", "('a',/,/,'b')", {}, "a\n\nb"},
    LayoutCase{"slash at end", "('a',/)", {}, "a\n"},
    LayoutCase{"only a slash", "(/)", {}, "\n"},
    LayoutCase{"(1X) writes nothing", "(1X)", {}, ""},
    LayoutCase{"group of literals", "(2X,3('-'),'*',2('ab'))", {}, "  ---*abab"},
    LayoutCase{"nested groups", "(2(I1,2('.',I1)))", {1, 2, 3, 4, 5, 6}, "1.2.34.5.6"},
    LayoutCase{"repeat count on data item", "(4I2)", {1, 2, 3, 4}, " 1 2 3 4"},
    LayoutCase{"20A8", "(9X,'--------','*',20A8)", {"a", "b"},
               blanks(9) + "--------*" + blanks(7) + "a" + blanks(7) + "b"},
    LayoutCase{"2F9.2", "(1X,I4,2F9.2)", {3, 1.5, -2.0}, "    3     1.50    -2.00"}), caseName);

// Output runs on after the last value until a data item or a colon is met. With the single value
// 5, "(I2,' CM/S',I2,'x')" writes " 5 CM/S" and stops at the second I2, so the x is not reached.
INSTANTIATE_TEST_SUITE_P(Stopping, LayoutCases, ::testing::Values(
    LayoutCase{"no values: literals up to the first data item", "('a',I3,'b')", {}, "a"},
    LayoutCase{"literals after the last value still written", "(I2,' CM/S',I2,'x')", {5}, " 5 CM/S"},
    LayoutCase{"colon stops before literals", "(10(3X,A3,:))", {"ab", "cd"}, "    ab    cd"},
    LayoutCase{"colon with values left goes on", "(I1,:,'-',I1)", {1, 2}, "1-2"},
    LayoutCase{"colon when values are used up", "(I1,:,'-',I1)", {1}, "1"},
    LayoutCase{"slashes before the first data item", "(/,'a',/,I2)", {}, "\na\n"},
    LayoutCase{"group with colon, literals before it", "(37X,'Links',I4,'+',10(F6.2,:))", {1, 0.5},
               blanks(37) + "Links   1+  0.50"}), caseName);

INSTANTIATE_TEST_SUITE_P(Reuse, LayoutCases, ::testing::Values(
    LayoutCase{"no group: from the start", "(2I3)", {1, 2, 3, 4, 5}, "  1  2\n  3  4\n  5"},
    LayoutCase{"last outermost group with its count",
               "(11X,I4,2(F7.2,A1),3(F7.2,1X,:))", {1, 1.0, "*", 2.0, " ", 3.0, 4.0, 5.0, 6.0, 7.0},
               blanks(11) + "   1   1.00*   2.00    3.00    4.00    5.00\n   6.00    7.00"},
    LayoutCase{"items after the group follow it again", "('<',2(I1),'>')", {1, 2, 3, 4},
               "<12>\n34>"},
    LayoutCase{"layout without data items ignores values", "('a')", {1, 2}, "a"}), caseName);

// The date line of a page header for 5 January 2010, page 1.
TEST(LayoutWriter, DateAndTimeLinesOfAHeader) {
  // The slash at the start gives the empty first line. I2 pads with a blank, not a zero, hence "
  // 1/ 5/10".
  EXPECT_EQ(formatLayout("(/,5X,'DATE : ',I2,'/',I2,'/',I2,97X,'PAGE:',I3)", {1, 5, 10, 1}),
            "\n     DATE :  1/ 5/10" + blanks(97) + "PAGE:  1");
  EXPECT_EQ(formatLayout("(5X,'TIME : ',I2,':',I2,':',I2)", {9, 3, 7}), "     TIME :  9: 3: 7");
}

TEST(LayoutWriter, FileLinesEndWithCarriageReturnAndLineFeed) {
  std::ostringstream stream;
  OutputFile file{&stream, "tarnk.out"};
  // The call ends its last line itself, so the slash at the end adds an empty line: CR LF from the
  // first slash, "a 5" with its CR LF, then one more CR LF.
  writeLayout(file, "(/,'a',I2,/)", {5});
  EXPECT_EQ(stream.str(), "\r\na 5\r\n\r\n");
}

TEST(LayoutWriter, ConsoleLinesEndWithLineFeed) {
  std::ostringstream stream;
  // The third member is the line end; left out, as in the test above, it is CR LF.
  OutputFile console{&stream, "console", "\n"};
  writeLayout(console, "('a',/,'b')");
  EXPECT_EQ(stream.str(), "a\nb\n");
}

TEST(LayoutWriter, DollarLeavesTheLineOpenForTheNextWrite) {
  std::ostringstream stream;
  OutputFile csv{&stream, "tarnk.csv"};
  writeLayout(csv, "(I4,3(',',I2),',',I4,$)", {2009, 1, 1, 1, 1});
  // Carries on in the line that the $ above left open, so the comma directly follows the last I4
  // field.
  writeLayout(csv, "(',',F8.2,$)", {0.3});
  EXPECT_EQ(stream.str(), "2009, 1, 1, 1,   1,    0.30");
  // Writes no text, but having no $ it ends the open line.
  writeLayout(csv, "(1X)");
  EXPECT_EQ(stream.str(), "2009, 1, 1, 1,   1,    0.30\r\n");
  EXPECT_FALSE(csv.lineOpen);
}

// The two blanks after a must outlive the first call, because only the b of the second shows that
// they are needed. The three after b are dropped when "(1X)" ends the line.
TEST(LayoutWriter, BlanksLeftPendingByDollarComeBeforeTheNextText) {
  std::ostringstream stream;
  OutputFile file{&stream, "f", "\n"};
  writeLayout(file, "('a',2X,$)");
  writeLayout(file, "('b',3X,$)");
  writeLayout(file, "(1X)");
  EXPECT_EQ(stream.str(), "a  b\n");
}

TEST(LayoutWriter, DollarHasNoEffectOnFormattedText) {
  EXPECT_EQ(formatLayout("(',',I2,$)", {3}), ", 3");
}

TEST(LayoutWriter, ClosedFileIsSkipped) {
  // Writes to a file that is not open leave no text and no open line behind:
  // once the file is open, its first line starts at column 1.
  OutputFile file;
  writeLayout(file, "('a')");
  writeFreeLine(file, {"a"});
  writeLayout(file, "('a',5X,$)");
  EXPECT_FALSE(file.lineOpen);
  std::ostringstream stream;
  // Setting the stream is all it takes to open the file. Blanks kept from the 5X above would now
  // appear before the b.
  file.stream = &stream;
  writeLayout(file, "('b')");
  EXPECT_EQ(stream.str(), "b\r\n");
}

TEST(LayoutWriter, FreeFormatLines) {
  std::ostringstream stream;
  OutputFile file{&stream, "tarnk.err"};
  // A free line starts with one blank and joins its items with nothing between them. A blank line
  // is therefore that one blank and the line end, not an empty line.
  writeFreeLine(file, {"READ IN: ", "tarnk.inp", " "});
  writeBlankLine(file);
  EXPECT_EQ(stream.str(), " READ IN: tarnk.inp \r\n \r\n");
}

TEST(LayoutWriter, MalformedLayoutIsAProgrammingError) {
  for (const char* bad : {"I3", "(I3", "(Q3)", "('abc)", "(F7)", "(I3))"})
    EXPECT_THROW(formatLayout(bad, {1}), std::invalid_argument) << bad;
}

// Blanks add to the next field, across the bounds of a group: the 5X that ends each pass of
// 2(I5,5X) counts for the second I5 and then for F5.1. The 2X at the end has no field after it and
// is dropped.
TEST(RecordFields, GroupsAndCountsAreWrittenOutWithTheBlanksBeforeEachField) {
  const std::vector<RecordField> fields = recordFields("(1X,I4,1X,2(I5,5X),F5.1,2F7.2,1X,I1,2X)");
  const std::vector<RecordField> expected = {
      {1, 'I', 4, 0}, {1, 'I', 5, 0}, {5, 'I', 5, 0}, {5, 'F', 5, 1}, {0, 'F', 7, 2}, {0, 'F', 7, 2}, {1, 'I', 1, 0}};
  // Must stop the test on a mismatch, because the loop uses one index for both vectors.
  ASSERT_EQ(fields.size(), expected.size());
  for (size_t i = 0; i < fields.size(); ++i) {
    SCOPED_TRACE("field " + std::to_string(i + 1));
    EXPECT_EQ(fields[i].blanksBefore, expected[i].blanksBefore);
    EXPECT_EQ(fields[i].kind, expected[i].kind);
    EXPECT_EQ(fields[i].width, expected[i].width);
    EXPECT_EQ(fields[i].decimals, expected[i].decimals);
  }
}

// The first five are layouts with an item that a record of numbers cannot hold; the last is
// malformed in itself. Both kinds throw the same exception.
TEST(RecordFields, ARecordLayoutHoldsOnlyBlanksAndNumbers) {
  for (const char* bad : {"(I3,'x')", "(I3,A4)", "(I3,/,I3)", "(I3,:,I3)", "(I3,$)", "(I3"})
    EXPECT_THROW(recordFields(bad), std::invalid_argument) << bad;
}

// A stream that refuses every character, as a full disk does.
struct FullDisk : std::streambuf {
  // A stream may hand over characters one at a time or in a block, so both ways have to fail: end
  // of file here, and a count of 0 written below.
  int overflow(int) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(LayoutWriter, FailedWriteStopsTheRun) {
  FullDisk disk;
  std::ostream stream(&disk);
  OutputFile file{&stream, "tarnk.out"};
  try {
    writeLayout(file, "('a')");
    FAIL() << "no stop";
  } catch (const FormatError& error) {
    EXPECT_EQ(error.reason, "Error writing the file tarnk.out.");
    EXPECT_FALSE(error.announced);
  }
  // Clears the error state left by the first failure, so that the second throw comes from a new
  // refused write and not from the old state.
  stream.clear();
  EXPECT_THROW(writeFreeLine(file, {"x"}), FormatError);
}

}  // namespace
