/*
 * Runs checkMetHeader and readMetHour on a met file given as text and checks the weather values,
 * flags and output that result. The fixture sets the stations and years the header must carry;
 * metFile then supplies header and records and reads the header, so it has to come before a call
 * of readMetHour. The first such call searches for the run's first hour, and later calls take the
 * records that follow, in order. Warnings and stops are compared as whole texts where their exact
 * wording matters, on the console and in the message file.
 */
#include "input/met_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "core/run_stop.h"
#include "format/format_error.h"
#include "format/layout_writer.h"
#include "test_run.h"

namespace {

// The defaults make a record for 1 March 2004, hour 1, which is Julian day 61 (31 + 29 + 1)
// because 2004 is a leap year. Its values raise no range warning, so a test changes only the field
// it is about.
struct Hour {
  int year = 4, month = 3, day = 1, hour = 1;
  float windDirection = 90, windSpeed = 3.5f, temperature = 290;
  int stabilityClass = 4;
  float ruralMix = 800, urbanMix = 900;
};

// An hourly record in its own fixed-column layout, without line end.
std::string record(const Hour& h) {
  // The widths add up to 48 columns: 8 for the date and hour, 18 for the wind, 6 for temperature,
  // 2 for the class and 14 for the mixing heights. Mixing heights keep one decimal here, so
  // smaller fractions are lost.
  return formatLayout("(4I2,2F9.2,F6.1,I2,2F7.1)",
                      {h.year, h.month, h.day, h.hour, h.windDirection, h.windSpeed, h.temperature,
                       h.stabilityClass, h.ruralMix, h.urbanMix});
}

Hour at(int month, int day, int hour) {
  Hour h;
  h.month = month;
  h.day = day;
  h.hour = hour;
  return h;
}

// Console lines end in LF; the message file's in CR LF.
std::string crlf(const std::string& lines) {
  // Expects text with bare LF; a CR already present would be doubled.
  std::string out;
  for (char c : lines) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

class MetReader : public ::testing::Test {
 protected:
  TestRun run;
  // Must stay declared after run, because members are initialised in order of declaration and this
  // reference binds to run's state.
  RunState& s = run.state;

  void SetUp() override {
    s.surfaceStationId = 12345;
    s.surfaceYear = 4;
    s.upperAirStationId = 67890;
    s.upperAirYear = 4;
    s.startYear = 4;
  }
  // A met file with a matching header (already read) and the given records.
  void metFile(const std::vector<std::string>& records) {
    std::string text = "12345 4 67890 4\r\n";
    for (const std::string& r : records) text += r + "\r\n";
    run.setMet(text);
    checkMetHeader(s);
  }
};

TEST_F(MetReader, HeaderMismatchStopsWithThreeLines) {
  // Only the last number, the upper air year, differs from what SetUp expects.
  run.setMet("12345 4 67890 5\r\n");
  EXPECT_THROW(checkMetHeader(s), RunStop);
  const std::string lines =
      " The Met data file header expected is not the Met data header read.\n"
      " Expected Surface ID & Yr/ Upper Air ID & Yr:  12345  4  67890  4\n"
      " Met file Surface ID & Yr/ Upper Air ID & Yr:  12345  4  67890  5\n";
  EXPECT_EQ(run.messages.str(), crlf(lines));
  EXPECT_EQ(run.console.str(), lines);
}

TEST_F(MetReader, MatchingHeaderIsSilent) {
  metFile({});
  EXPECT_EQ(run.messages.str(), "");
  EXPECT_EQ(run.console.str(), "");
}

TEST_F(MetReader, PassesOverRecordsBeforeTheRunsFirstHour) {
  Hour otherYear = at(3, 1, 1);
  otherYear.year = 5;  // the year is not compared; 3/1/05 is day 60
  // 29 February 2004 is day 60, so the first three records all lie before day 61, hour 1, and the
  // fourth is the one found.
  metFile({record(at(2, 29, 23)), record(at(2, 29, 24)), record(otherYear), record(at(3, 1, 1)),
           record(at(3, 1, 2))});
  readMetHour(s, 61, 1);
  EXPECT_EQ(s.met.julianDay, 61);
  EXPECT_EQ(s.met.hour, 1);
  EXPECT_TRUE(s.metState.metStartFound);
  // With the start found, this call takes the very next record.
  readMetHour(s, 61, 2);
  EXPECT_EQ(s.met.hour, 2);
  EXPECT_EQ(run.messages.str(), "");
}

TEST_F(MetReader, FileStartingAfterTheRunRunsIntoItsEnd) {
  // Hour 2 does not match hour 1, so the search passes over the only record and meets the end of
  // the file.
  metFile({record(at(3, 1, 2))});
  EXPECT_THROW(readMetHour(s, 61, 1), FormatError);
  EXPECT_EQ(run.console.str(),
            " Input error in tarnk.met, line 2: the file ended before the record of the run's first hour "
            "(Julian day 61, hour 1) was found\n");
}

TEST_F(MetReader, DateOutOfSequenceStops) {
  // The first record matches and ends the search. From then on a record that does not match is an
  // error and is no longer passed over, so hour 5 in place of hour 4 stops the run.
  metFile({record(at(3, 1, 3)), record(at(3, 1, 5))});
  readMetHour(s, 61, 3);
  EXPECT_THROW(readMetHour(s, 61, 4), RunStop);
  const std::string lines =
      " Error in Met file data date sequence\n"
      " Expected date (YY/JJJ/IH): 4/ 61/ 4\n"
      " Read     date (YY/JJJ/HR): 4/ 61/ 5\n";
  EXPECT_EQ(run.messages.str(), crlf(lines));
  EXPECT_EQ(run.console.str(), lines);
}

TEST_F(MetReader, OutOfRangeFieldsAreReportedWithOneBannerPerRun) {
  // Two bad fields in one record must give two warning lines under a single copy of the record.
  Hour twoFlags = at(3, 1, 1);
  twoFlags.windSpeed = 120;
  twoFlags.temperature = 229.9f;
  // Rural mixing heights of 0.01 (out of range) and 0.02 (in range).
  const std::string lowMix = " 4 3 1 2    90.00     3.50 290.0 4   0.01  900.0";
  // Both lines are typed out because record() would round 0.01 and 0.02 to 0.0.
  const std::string justAbove = " 4 3 1 3    90.00     3.50 290.0 4   0.02  900.0";
  metFile({record(twoFlags), lowMix, justAbove});
  // Out-of-range values are only reported: all three hours are read without a stop.
  for (int hour = 1; hour <= 3; ++hour) readMetHour(s, 61, hour);

  const std::string stars = std::string(33, '*') + std::string(26, '*');
  EXPECT_EQ(run.report.str(),
            crlf(" \n " + stars + "\n  Please check the meteorological data listed in TARNKE.ERR.\n " + stars + "\n"));
  // The heading comes once, while the request to review follows each flagged record. The second
  // record is shown with 0.0 where the file has 0.01, so the copy is formatted from the values
  // read. The third record adds nothing.
  const std::string lines =
      " \n Meteorological data that appears to be in error: \n"
      " \n" + record(twoFlags) + "\n"
      "   The Wind Speed      value,   120.0 appears to be out of range.\n"
      "   The Temperature     value,   229.9 appears to be out of range.\n"
      "    Please review the data and adjust accordingly.\n"
      " \n 4 3 1 2    90.00     3.50 290.0 4    0.0  900.0\n"
      "   The Rural Mix Hgt   value,     0.0 appears to be out of range.\n"
      "    Please review the data and adjust accordingly.\n";
  EXPECT_EQ(run.messages.str(), crlf(lines));
  EXPECT_EQ(run.console.str(), lines);
  EXPECT_EQ(s.met.mixHeight, 0.02f);
}

TEST_F(MetReader, BannerIsNotRepeatedInASecondPass) {
  // Stands for an earlier pass that has already written the banner to the report.
  s.metState.metBannerWritten = true;
  Hour hot = at(3, 1, 1);
  hot.temperature = 321;
  metFile({record(hot)});
  readMetHour(s, 61, 1);
  EXPECT_EQ(run.report.str(), "");
  EXPECT_EQ(s.met.temperature, 321.0f);  // reported, never corrected
}

TEST_F(MetReader, MonthOutOfRangeIsReportedBeforeTheDateStop) {
  metFile({record(at(13, 1, 1))});
  EXPECT_THROW(readMetHour(s, 61, 1), RunStop);
  const std::string out = run.console.str();
  // The search text is one piece, so the range warning, the month error and the day of year 0 must
  // follow one another directly. What comes before or after is left open.
  EXPECT_NE(out.find("   The Month           value,    13.0 appears to be out of range.\n"
                     "    Please review the data and adjust accordingly.\n"
                     " Month value in error, value: 13\n"
                     "   Day, year, jday of month above: 1 4 0\n"),
            std::string::npos)
      << out;
}

TEST_F(MetReader, ReadsImpliedDecimalsAndIgnoresBlanksAndTrailingColumns) {
  // Wind direction without a point (2.35), wind speed with one (35.0),
  // temperature 293.1, rural mixing height with an inner blank (80.0),
  // urban 9000.0; columns after 48 ignored.
  metFile({" 4 3 1 1      235      35.  2931 4   8 00  9000.JUNK",
           " 4 3 1 2"});  // short: padded with blanks, everything else zero
  // A field without a point takes its decimals from the layout: 235 under F9.2 is 2.35 and 2931
  // under F6.1 is 293.1. A written point overrides that, and blanks inside a number are dropped,
  // so "8 00" is 800 and then 80.0.
  readMetHour(s, 61, 1);
  EXPECT_EQ(s.met.windDirection, 2.35f);
  EXPECT_EQ(s.met.windSpeed, 35.0f);
  EXPECT_EQ(s.met.temperature, 293.1f);
  EXPECT_EQ(s.met.stabilityClass, 4);
  EXPECT_EQ(s.met.ruralMixHeight, 80.0f);
  EXPECT_EQ(s.met.urbanMixHeight, 9000.0f);
  EXPECT_EQ(run.messages.str(), "");

  readMetHour(s, 61, 2);
  // Blank fields read as 0. Both mixing heights are then 0, which gives the fallback of 10, and a
  // wind speed of 0 counts as calm.
  EXPECT_EQ(s.met.stabilityClassRead, 0);
  EXPECT_EQ(s.met.mixHeight, 10.0f);
  EXPECT_TRUE(s.met.calm);
}

TEST_F(MetReader, NonNumericFieldStopsNamingFileLineAndField) {
  metFile({" 4 3 1 1    9x.00     3.50 290.0 4  800.0  900.0"});
  // Caught by hand because the members of the error are checked too, which EXPECT_THROW cannot do.
  try {
    readMetHour(s, 61, 1);
    ADD_FAILURE() << "no stop";
  } catch (const FormatError& stop) {  // the place and plain words of standard error
    EXPECT_EQ(stop.place, "tarnk.met:2");
    EXPECT_EQ(stop.said, "expected a number in the Wind Direction field (columns 9-17), found \"    9x.00\"");
  }
  EXPECT_EQ(run.console.str(),
            " Input error in tarnk.met, line 2: expected a number in the Wind Direction field "
            "(columns 9-17), found \"    9x.00\"\n");
}

TEST_F(MetReader, EffectiveClassAndMixingHeight) {
  struct Case {
    bool urban;
    int classRead;
    float ruralMix, urbanMix;
    int effectiveClass;
    float mixHeight;
  };
  // Classes are capped at 6 in rural and 4 in urban mode; lower ones stay as read, 0 included. The
  // mixing height is the one for the mode, or the other one if that is 0, or 10 if both are 0:
  // rural with 0/800 gives 800, urban with 700/0 gives 700.
  const Case cases[] = {
      {false, 7, 800, 900, 6, 800},  {false, 6, 800, 900, 6, 800}, {true, 5, 800, 900, 4, 900},
      {true, 7, 800, 900, 4, 900},   {true, 3, 800, 900, 3, 900},  {false, 4, 0, 800, 4, 800},
      {false, 4, 0, 0, 4, 10},       {true, 4, 700, 0, 4, 700},    {false, 0, 800, 900, 0, 800},
  };
  for (const Case& c : cases) {
    s.useUrbanMixing = c.urban;
    Hour h = at(3, 1, 1);
    h.stabilityClass = c.classRead;
    h.ruralMix = c.ruralMix;
    h.urbanMix = c.urbanMix;
    // All cases share one state, so the search for the first hour has to be switched on again for
    // each new file.
    s.metState.metStartFound = false;
    metFile({record(h)});
    readMetHour(s, 61, 1);
    EXPECT_EQ(s.met.stabilityClass, c.effectiveClass) << "class " << c.classRead << " urban " << c.urban;
    EXPECT_EQ(s.met.mixHeight, c.mixHeight) << "mix " << c.ruralMix << "/" << c.urbanMix << " urban " << c.urban;
  }
}

TEST_F(MetReader, WindBelowOneIsCalm) {
  Hour slow = at(3, 1, 1);
  slow.windSpeed = 0.99f;
  Hour one = at(3, 1, 2);
  one.windSpeed = 1.0f;
  metFile({record(slow), record(one)});
  readMetHour(s, 61, 1);
  EXPECT_TRUE(s.met.calm);
  // A calm hour has its speed raised from 0.99 to 1.0, so afterwards only the calm flag tells it
  // from the hour read with exactly 1.0.
  EXPECT_EQ(s.met.windSpeed, 1.0f);
  readMetHour(s, 61, 2);
  EXPECT_FALSE(s.met.calm);
  EXPECT_EQ(s.met.windSpeed, 1.0f);
}

}  // namespace
