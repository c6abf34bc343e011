/*
 * Compares the CSV time series with exact text: the heading with units, receptor coordinates and
 * names, then one line per hour. Each test fills the run state by hand, calls a writer and reads
 * `run.csv`. Receptors and hour totals are indexed from 1, and names are stored padded to 40
 * characters, a padding that must not reach the file.
 */
#include "report/time_series.h"

#include <gtest/gtest.h>

#include <string>

#include "test_run.h"
#include "test_text.h"

namespace {

TEST(TimeSeries, HeadingNamesUnitCoordinatesAndNames) {
  TestRun run;
  run.state.receptorCount = 1;
  run.state.receptors[1] = Receptor{padded("Main St at 5th", 40), 100, 2000.5f, 1.8f};
  writeTimeSeriesHeading(run.state);
  EXPECT_EQ(run.csv.str(),
            " Time Series Output\r\n"
            " 1-Hour Average Concentration Values (ppm)\r\n"
            ",,,,X:,    100.00\r\n"
            ",,,,Y:,   2000.50\r\n"
            ",,,,Z:,      1.80\r\n"
            ",,,,INDEX:,       1\r\n"
            "YYYY,MM,DD,HH,JDY,Main St at 5th\r\n");
}

TEST(TimeSeries, PmHeadingAndSeveralReceptors) {
  TestRun run;
  run.state.pollutant = Pollutant::PM;
  run.state.receptorCount = 2;
  run.state.receptors[1] = Receptor{padded("A", 40), 1, 2, 3};
  run.state.receptors[2] = Receptor{std::string(40, ' '), 4, 5, 6};  // a blank name is an empty field
  writeTimeSeriesHeading(run.state);
  const std::string csv = run.csv.str();
  EXPECT_NE(csv.find(" 1-Hour Average Concentration Values (ug/m3)\r\n"), std::string::npos);
  // Index numbers are right-aligned in eight places, the same width as the hourly totals.
  EXPECT_NE(csv.find(",,,,INDEX:,       1,       2\r\n"), std::string::npos);
  EXPECT_NE(csv.find("\r\nYYYY,MM,DD,HH,JDY,A,\r\n"), std::string::npos);
}

TEST(TimeSeries, HourLineHoldsDateHourJulianDayAndTotals) {
  TestRun run;
  run.state.startYear4 = 2009;
  run.state.receptorCount = 2;
  run.state.loop.currentDay = 1, run.state.loop.currentHour = 1;
  run.state.stats.averaging.hourTotal[1] = 0.3f;
  run.state.stats.averaging.hourTotal[2] = 100000.0f;  // too wide for F8.2
  writeTimeSeriesHour(run.state);
  // January and February 2009 have 31 + 28 = 59 days, so day 60 is 1 March; in a leap year it
  // would be 29 February.
  run.state.loop.currentDay = 60, run.state.loop.currentHour = 24;  // 1 March 2009
  run.state.stats.averaging.hourTotal[2] = 0;
  writeTimeSeriesHour(run.state);
  EXPECT_EQ(run.csv.str(),
            "2009, 1, 1, 1,   1,    0.30,********\r\n"
            "2009, 3, 1,24,  60,    0.30,    0.00\r\n");
}

// A comma or a quote puts the whole field in quotes, and inner quotes are doubled. Other names
// stay bare, and an empty one gives an empty field.
TEST(TimeSeries, NamesWithCommaOrQuoteAreQuoted) {
  struct Case {
    const char* name;
    const char* field;
  };
  for (const Case& c : {Case{"Main St at 5th", "Main St at 5th"}, Case{"Elm St, north side", "\"Elm St, north side\""},
                        Case{"The \"Y\" junction", "\"The \"\"Y\"\" junction\""}, Case{"", ""}})
    EXPECT_EQ(csvNameField(padded(c.name, 40)), c.field) << c.name;
}

}  // namespace
