#include "links/hourly_link_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "driver/run_stop.h"
#include "links/link_section_reader.h"
#include "test_run.h"

namespace {

// Two links through a tier 1 week of 2005 (1 January a Saturday): a road
// whose volume is 0, so it never takes part, and a queue link.
struct WeekOfLinkData : ::testing::Test {
  TestRun run;
  RunState& state = run.state;

  void SetUp() override {
    state.tier = 1;
    state.startYear = 5;
    run.setMainInput(
        "1 1 1 1 1 1 1\n'R' 2\n"
        "1 1\n'ROAD' AG 0 0 100 0 0 10\n"
        "2 2\n'APPROACH' AG 0 0 0 200 0 10 2\n"
        "1 2.5\n"
        "1 0.0 10.0\n"
        "2 90 40 2.0 900 10.0 1600 1 3\n");
    readLinkSection(state, 5, 2005);
    rewindIntermediate(state.files.intermediate2Out, state.files.intermediate2);
  }

  void readDay(int day) {
    beginLinkDay(state);
    for (int hour = 1; hour <= 24; ++hour) readLinkHour(state, day, hour);
  }
};

TEST_F(WeekOfLinkData, WednesdayStartSkipsTwoDaysAndRewindsAfterSunday) {
  state.startJulian = 5;  // Wednesday 5 January 2005
  beginLinkPass(state);
  EXPECT_EQ(state.loop.weekdayCounter, 2);

  beginLinkDay(state);
  readLinkHour(state, 5, 1);
  EXPECT_EQ(state.linkHeaderWeekday, 3);
  EXPECT_EQ(state.linkHeaderHour, 1);
  for (int hour = 2; hour <= 24; ++hour) readLinkHour(state, 5, hour);

  for (int day = 6; day <= 10; ++day) {
    readDay(day);
    EXPECT_EQ(state.linkHeaderWeekday, state.loop.weekdayCounter);
    EXPECT_EQ(state.linkHeaderHour, 24);
  }
  EXPECT_EQ(state.loop.weekdayCounter, 1);  // Monday 10 January: read again from the start
  EXPECT_TRUE(state.linkDateChecked);
}

TEST_F(WeekOfLinkData, FillsTheHourAndDecidesWhichLinksTakePart) {
  state.startJulian = 3;
  beginLinkPass(state);
  beginLinkDay(state);
  readLinkHour(state, 3, 1);
  EXPECT_EQ(state.BKG, 2.5f);
  EXPECT_EQ(state.linkHeaderYear, 5);
  EXPECT_EQ(state.linkHours[1].linkActive, 0);  // volume 0
  EXPECT_EQ(state.linkHours[2].linkActive, 1);
  EXPECT_EQ(state.linkHours[2].approachVol, 900);
}

TEST_F(WeekOfLinkData, FirstHourOutOfStepStopsWithTheDateSequenceError) {
  state.startJulian = 5;
  beginLinkPass(state);
  beginLinkDay(state);
  EXPECT_THROW(readLinkHour(state, 5, 2), RunStop);

  const std::string lines[] = {" Error in Emissions file data date sequence",
                               " Expected date (YY/JJJ/IH): 5/  3/ 2", " Read     date (YY/JJJ/HR): 5/  3/ 1"};
  EXPECT_TRUE(run.messages.str().ends_with(lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n"))
      << run.messages.str();
  EXPECT_TRUE(run.console.str().ends_with(lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n"));
}

TEST_F(WeekOfLinkData, OnlyTheFirstHourOfAPassIsChecked) {
  state.startJulian = 5;
  beginLinkPass(state);
  beginLinkDay(state);
  readLinkHour(state, 5, 1);
  EXPECT_NO_THROW(readLinkHour(state, 5, 7));  // the file holds hour 2 here
}

}  // namespace
