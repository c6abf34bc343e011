#include "links/hourly_link_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/run_stop.h"
#include "format/format_error.h"
#include "links/link_section_reader.h"
#include "links/link_week_cache.h"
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

// A second intermediate file written directly: a free-flow link and a queue
// link whose values tell the weekday and hour they belong to, so that every
// read can be checked, first reads and replays alike. Julian day 1 is a Monday.
struct WrittenWeek {
  TestRun run;
  RunState& state = run.state;

  // days of 24 hours; the text after VPH in Monday hour 1's free-flow record when given.
  explicit WrittenWeek(int days, const std::string& mondayFirstEF = "") {
    state.startYear = 5;
    state.weekdayOfDayOne = 1;
    state.linkCount = 2;
    state.links[1].linkKind = LinkKind::FreeFlow;
    state.links[2].linkKind = LinkKind::Queue;
    std::string text;
    char line[80];
    for (int d = 1; d <= days; ++d) {
      for (int h = 1; h <= 24; ++h) {
        std::snprintf(line, sizeof line, "%3d%3d%3d%6.2f\r\n", 5, d, h, d + h / 100.0);
        text += line;
        std::snprintf(line, sizeof line, "    1 %8.2f %8.2f\r\n", 100.0 * d + h, h + 0.25);
        text += d == 1 && h == 1 && !mondayFirstEF.empty() ? "    1   101.00 " + mondayFirstEF + "\r\n" : line;
        std::snprintf(line, sizeof line, "    2 %5d     %5d      2.5%5d   1.50 1600 1 3\r\n", 60 + d, h, 10 * h);
        text += line;
      }
    }
    run.intermediate2.str(text);
  }

  void expectHour(int weekday, int hour) const {
    SCOPED_TRACE("weekday " + std::to_string(weekday) + " hour " + std::to_string(hour));
    EXPECT_EQ(state.linkHeaderWeekday, weekday);
    EXPECT_EQ(state.linkHeaderHour, hour);
    EXPECT_EQ(state.BKG, static_cast<float>(weekday + hour / 100.0));
    EXPECT_EQ(state.linkHours[1].VPH, static_cast<float>(100 * weekday + hour));
    EXPECT_EQ(state.linkHours[2].cycleLength, 60 + weekday);
    EXPECT_EQ(state.linkHours[2].redTime, hour);
    EXPECT_EQ(state.linkHours[2].approachVol, 10 * hour);
  }

  // One pass over the given days, as the hour loop makes it, checking every hour.
  void readPass(int startJulian, int days, const std::function<void()>& afterHour = [] {}) {
    rewindIntermediate(state.files.intermediate2Out, state.files.intermediate2);
    state.startJulian = startJulian;
    beginLinkPass(state);
    for (int day = startJulian; day < startJulian + days; ++day) {
      beginLinkDay(state);
      for (int hour = 1; hour <= 24; ++hour) {
        readLinkHour(state, day, hour);
        expectHour(state.loop.weekdayCounter, hour);
        afterHour();
      }
    }
  }
};

TEST(WrittenWeekReads, EveryReadGivesItsHourOfTheFileAcrossRewindsAndPasses) {
  struct Passes {
    int firstStart, firstDays, secondStart, secondDays;
  };
  // A Sunday start over ten days rewinds twice in each pass; a second pass
  // may also go further into the week than the first did.
  for (const Passes p : {Passes{7, 10, 7, 10}, Passes{1, 1, 1, 3}, Passes{3, 2, 2, 8}}) {
    SCOPED_TRACE("first pass from day " + std::to_string(p.firstStart));
    WrittenWeek week(7);
    week.readPass(p.firstStart, p.firstDays);
    week.readPass(p.secondStart, p.secondDays);
  }
}

TEST(WrittenWeekReads, AValueLeftOutKeepsTheValueLastReadInEveryWeek) {
  WrittenWeek week(7, "/");
  RunState& state = week.state;
  state.linkHours[1].EF = 7.5f;
  std::vector<float> mondayFirstEF;
  const auto noteMondayFirst = [&] {
    if (state.loop.weekdayCounter == 1 && state.linkHeaderHour == 1) mondayFirstEF.push_back(state.linkHours[1].EF);
  };
  week.readPass(1, 15, noteMondayFirst);
  week.readPass(1, 1, noteMondayFirst);
  // Each later Monday carries Sunday hour 24's EF, as a new read of the text would.
  EXPECT_EQ(mondayFirstEF, (std::vector<float>{7.5f, 24.25f, 24.25f, 24.25f}));
}

TEST(WrittenWeekReads, AShortWeekEndsAtItsLastLineAfterReplayedHours) {
  WrittenWeek week(6);
  week.readPass(1, 1);
  EXPECT_THROW(week.readPass(1, 7), FormatError);
  EXPECT_TRUE(week.run.messages.str().ends_with(
      "Input error in tarnk.tm2, line 432: the file ended while item 1 (an integer) was expected\r\n"))
      << week.run.messages.str();
}

// The cache keeps each item as one 32-bit word: an item of another kind, or
// a record longer than the cache holds, is refused when the cache is bound.
TEST(LinkWeekCacheItems, OnlyIntegersAndRealsUpToTheLimitAreKept) {
  int number = 0;
  float real = 0;
  double wide = 0;
  std::string text;
  const FreeItem header[] = {FreeItem::integer(number), FreeItem::real(real)};
  const std::vector<FreeItem> tooMany(LinkWeekCache::kMaxItems + 1, FreeItem::integer(number));
  struct Case {
    std::vector<FreeItem> record;
    const char* message;
  };
  for (const Case& c : {Case{{FreeItem::integer(number), FreeItem::text(text, 4)},
                             "the link week cache replays only integer and real items, and item 2 of record 1 of an "
                             "hour of link data is neither"},
                        Case{{FreeItem::dbl(wide)},
                             "the link week cache replays only integer and real items, and item 1 of record 1 of an "
                             "hour of link data is neither"},
                        Case{tooMany,
                             "the link week cache keeps at most 9 items, and record 1 of an hour of link data has 10"}}) {
    LinkWeekCache cache;
    try {
      bindWeekItems(cache, {{std::begin(header), std::end(header)}, c.record});
      ADD_FAILURE() << "bound: " << c.message;
    } catch (const std::logic_error& fault) {
      EXPECT_STREQ(fault.what(), c.message);
    }
  }
  LinkWeekCache cache;
  bindWeekItems(cache, {{std::begin(header), std::end(header)}, {FreeItem::integer(number)}});
  EXPECT_EQ(cache.records.size(), 2u * LinkWeekCache::kWeekHours);
}

}  // namespace
