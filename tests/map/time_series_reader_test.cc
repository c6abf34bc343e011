/*
 * Checks how hourly concentration tables are read: the splitting of a comma-separated line, the
 * names and hours found after the heading, and the exact wording of faults. The table tests put
 * their rows after kHeading and pass the text through readText, which reads it from memory under a
 * fixed file name. errorOf takes the same path and turns a thrown MapError into its message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "map/time_series_reader.h"

namespace {

const char* const kHeading =
    " Time Series Output\r\n"
    " 1-Hour Average Concentration Values (ppm)\r\n"
    ",,,,X:,     16.00,    -16.00\r\n"
    ",,,,Y:,     16.00,     16.00\r\n"
    ",,,,Z:,      1.80,      1.80\r\n"
    ",,,,INDEX:,       1,       2\r\n";

TimeSeriesTable readText(const std::string& text) {
  std::istringstream in(text);
  return readTimeSeries(in, "tarnk.pos");
}

// Text that reads without a fault gives "no error", which matches none of the expected messages,
// so a missed fault fails the test.
std::string errorOf(const std::string& text) {
  try {
    readText(text);
  } catch (const MapError& e) {
    return e.what();
  }
  return "no error";
}

}  // namespace

TEST(SplitCsvLine, QuotedFieldsKeepCommasAndQuotes) {
  using Fields = std::vector<std::string>;
  // The closing CR is dropped, but the blank before b is kept.
  EXPECT_EQ(splitCsvLine("a, b,,c\r"), (Fields{"a", " b", "", "c"}));
  EXPECT_EQ(splitCsvLine("YYYY,\"Elm St, north\",\"Say \"\"hi\"\"\""),
            (Fields{"YYYY", "Elm St, north", "Say \"hi\""}));
  EXPECT_EQ(splitCsvLine(""), (Fields{""}));
}

TEST(ReadTimeSeries, SkipsTheHeadingAndReadsNamesAndHours) {
  const TimeSeriesTable t = readText(std::string(kHeading) +
                                     "YYYY,MM,DD,HH,JDY,NE corner,\"Elm St, west\"\r\n"
                                     "2024, 1,15, 1,  15,    1.06,    0.30\r\n"
                                     "2024, 1,15, 2,  15,********,   12.50\r\n");
  EXPECT_EQ(t.names, (std::vector<std::string>{"NE corner", "Elm St, west"}));
  ASSERT_EQ(t.hours.size(), 2u);
  const SeriesHour& first = t.hours[0];
  EXPECT_EQ(std::vector<int>({first.year, first.month, first.day, first.hour, first.julianDay}),
            (std::vector<int>{2024, 1, 15, 1, 15}));
  EXPECT_DOUBLE_EQ(first.totals[0], 1.06);
  EXPECT_TRUE(std::isnan(t.hours[1].totals[0]));  // a value too wide for its field
  EXPECT_DOUBLE_EQ(t.hours[1].totals[1], 12.5);
}

TEST(ReadTimeSeries, FaultsNameTheFileAndLine) {
  const std::string names = std::string(kHeading) + "YYYY,MM,DD,HH,JDY,A,B\r\n";
  EXPECT_EQ(errorOf(kHeading), "tarnk.pos: no name line (YYYY,MM,DD,HH,JDY,...) was found");
  EXPECT_EQ(errorOf(names + "2024, 1,15, 1,  15,    1.06\r\n"), "tarnk.pos, line 8: expected 7 fields, found 6");
  EXPECT_EQ(errorOf(names + "2024, 1,15, 1,  15,    1.06,    x.5\r\n"), "tarnk.pos, line 8: \"x.5\" is not a number");
  // Nothing the run writes: no point could be drawn from them.
  EXPECT_EQ(errorOf(names + "2024, 1,15, 1,  15,    1.06,    inf\r\n"), "tarnk.pos, line 8: \"inf\" is not a number");
  EXPECT_EQ(errorOf(names + "2024, 1,15, 1,  15,    nan,    1.0\r\n"), "tarnk.pos, line 8: \"nan\" is not a number");
  // The row has its seven fields and 2.1 is a number, so only the missing line end shows that
  // digits may be lost.
  EXPECT_EQ(errorOf(names + "2024, 1,15, 1,  15,    1.06,    2.1"),
            "tarnk.pos, line 8: the line has no line end (the file was cut short)");
}
