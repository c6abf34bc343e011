/*
 * Checks the separate link file, which lists the link variables and, in CO runs, the signal data
 * of queue links. LinkRun imitates the hour loop: it prepares the pages once, then calls
 * writeLinkPages for each hour, and the writer itself decides whether that hour gets a set. Tier 1
 * gets one set for the run, tier 2 one per hour for at most a week. The tests count headings, rows
 * and form feeds, or compare full rows.
 */
#include "report/link_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_run.h"
#include "test_text.h"

namespace {

// Free-flow links "Road i" (and queue links "Queue i" where asked), run over
// whole days as the hour loop does.
struct LinkRun : TestRun {
  LinkRun(int links, int tier, Pollutant pollutant) {
    state.tier = tier;
    state.pollutant = pollutant;
    state.startYear4 = 2009;
    addPlainRoads(state, links);
  }
  // Replaces a road made by the constructor, so i must lie within the constructed links. Resetting
  // the link first clears the road's values. The link runs 30 m along y, so its end point and its
  // length can be checked against each other.
  void makeQueueLink(int i) {
    Link& l = state.links[i];
    l = Link{};
    l.linkNumber = i, l.linkKind = LinkKind::Queue, l.description = padded("Queue " + std::to_string(i), 40);
    l.Y2 = 30, l.LENGTH = 30, l.TYPE = "AG", l.W = 3, l.NLANES = 2;
    state.linkHours[i] = LinkHour{{90, 40, 3.0f, 800, 10.5f, 1600, 1, 3}, 0, 0, 1};
  }
  void runDays(int firstDay, int lastDay, int weekday = 1) {
    // The period has to be known before the pages are prepared, and preparation has to come before
    // the first hour.
    state.startJulian = firstDay, state.endJulian = lastDay;
    prepareLinkPages(state);
    // The weekday runs from 1 to 7 and wraps: 7 % 7 + 1 = 1.
    for (int day = firstDay; day <= lastDay; ++day, weekday = weekday % 7 + 1)
      for (int hour = 1; hour <= 24; ++hour) {
        state.loop.currentDay = day, state.loop.currentHour = hour, state.loop.weekdayCounter = weekday;
        writeLinkPages(state);
      }
  }
  std::string written() const { return linkFile.str(); }
};

TEST(LinkPages, TierOneWritesOneSetOnPageOne) {
  LinkRun run(2, 1, Pollutant::CO);
  run.runDays(1, 2);
  // Unlike page one of the main report, the first page of this file starts with a form feed.
  EXPECT_EQ(run.written()[0], '\f');
  EXPECT_EQ(occurrences(run.written(), "LINK VARIABLES"), 1);
  EXPECT_EQ(occurrences(run.written(), "ADDITIONAL QUEUE LINK PARAMETERS"), 1);  // heading even with no queue links
  EXPECT_EQ(run.state.report.linkPageNumber, 1);
  EXPECT_EQ(occurrences(run.written(), "Hour ending:"), 0);
}

struct TierTwoCase {
  int days;
  int sets;
};

class TierTwoSets : public ::testing::TestWithParam<TierTwoCase> {};

TEST_P(TierTwoSets, FirstWeekOrTheWholeRunIfShorter) {
  LinkRun run(1, 2, Pollutant::PM);
  run.runDays(1, GetParam().days);
  EXPECT_EQ(occurrences(run.written(), "LINK VARIABLES"), GetParam().sets);
  EXPECT_EQ(occurrences(run.written(), "Hour ending:"), GetParam().sets);
  EXPECT_FALSE(run.state.report.linkPagesWanted);
}

// Three days give 3 x 24 = 72 sets. Thirty days stop after the first week, 7 x 24 = 168. In both
// cases the flag that asks for link pages is off at the end.
INSTANTIATE_TEST_SUITE_P(Days, TierTwoSets, ::testing::Values(TierTwoCase{3, 72}, TierTwoCase{30, 168}),
                         [](const ::testing::TestParamInfo<TierTwoCase>& info) {
                           return std::to_string(info.param.days) + "_days";
                         });

TEST(LinkPages, TierTwoHourLineNamesWeekdayHourAndYear) {
  LinkRun run(1, 2, Pollutant::PM);
  run.runDays(1, 1, 2);
  EXPECT_GE(indexOf(linesWithEnds(run.written()), "       Tuesday.       Hour ending:  5    Year: 2009\r\n"), 0);
}

TEST(LinkPages, PmRunHasNoQueueTable) {
  LinkRun run(2, 1, Pollutant::PM);
  // The queue link is there on purpose: its signal data must stay out because the run is PM, not
  // because there is nothing to list.
  run.makeQueueLink(2);
  run.runDays(1, 1);
  EXPECT_EQ(occurrences(run.written(), "ADDITIONAL QUEUE LINK PARAMETERS"), 0);
}

struct BreakCase {
  int links;
  std::vector<int> rowsPerPage;
};

class LinkTableBreaks : public ::testing::TestWithParam<BreakCase> {};

// With 50 links, 12 follow row 38 and move to a second page. With 41 only three follow, so they
// stay on the first page rather than stand alone under new headings.
TEST_P(LinkTableBreaks, BreakAfterRowThirtyEightOnlyWhenMoreThanThreeFollow) {
  LinkRun run(GetParam().links, 1, Pollutant::PM);
  run.runDays(1, 1);
  const std::string text = run.written();
  std::vector<int> rows;
  for (size_t start = 0; start < text.size();) {
    // The search starts one past the page's own form feed. The last page has no successor, so it
    // ends at the end of the text, which also ends the loop.
    size_t next = text.find('\f', start + 1);
    if (next == std::string::npos) next = text.size();
    rows.push_back(occurrences(text.substr(start, next - start), "Road "));
    start = next;
  }
  EXPECT_EQ(rows, GetParam().rowsPerPage);
}

INSTANTIATE_TEST_SUITE_P(Rows, LinkTableBreaks,
                         ::testing::Values(BreakCase{50, {38, 12}}, BreakCase{41, {41}}),
                         [](const ::testing::TestParamInfo<BreakCase>& info) {
                           return std::to_string(info.param.links) + "_links";
                         });

TEST(LinkPages, FeetQueueLinkBeforeItsFirstQueueComputation) {
  LinkRun run(1, 1, Pollutant::CO);
  run.state.feetFlag = 1;
  // No queue has been computed, so the ratio and the queue length print as zeros. The end point
  // and the length both come from 30 m but differ in decimals: 98.43 and 98.
  run.makeQueueLink(1);
  run.runDays(1, 1);
  const auto lines = linesWithEnds(run.written());
  // 30 m prints as 98. (F6.0 of 98.425) under LENGTH; TRUNC is three blanks.
  const std::string row = "       1. " + padded("Queue 1", 40) + "*" + "       0.00" + "         0.00" + " " +
                          "       0.00" + "        98.43" + " " + "*" + "    98." + "    0." + "  AG" + "    0.0" +
                          "    0.0" + "   0.0" + "     9.8" + " 0.00" + "   0.0" + "     " + "\r\n";
  EXPECT_GE(indexOf(lines, row), 0);
  EXPECT_GE(indexOf(lines,
                    "                                                  *      X1          Y1           X2          Y2"
                    "     *   (FT)  (DEG)            (G/MI) (FT)    (FT)      (VEH) TRUNC\r\n"),
            0);
  // Saturation flow rate before the idle emission factor, as the headings read.
  const std::string signal = "       1. " + padded("Queue 1", 20) + "*" + "      90 " + "      40 " + "      3.0" +
                             "       800" + "       1600" + "       10.5" + "      1" + "        3" + "\r\n";
  EXPECT_GE(indexOf(lines, signal), 0);
}

TEST(LinkPages, QueueHeadingLeftForABreakThatNeverComesStartsANewPage) {
  LinkRun run(2, 1, Pollutant::CO);
  run.makeQueueLink(2);
  // The steps of runDays are done by hand here, because the line counter has to be set between
  // preparing the pages and writing the first hour.
  prepareLinkPages(run.state);
  run.state.report.linkLinesOnPage = 40;  // 48 after the headings, 50 after the rows, 57 at the queue table
  run.state.loop.currentHour = 1;
  writeLinkPages(run.state);
  const auto lines = linesWithEnds(run.written());
  const int heading = indexOf(lines, "     ADDITIONAL QUEUE LINK PARAMETERS\r\n");
  ASSERT_GT(heading, 0);
  EXPECT_EQ(occurrences(run.written(), "\f"), 1);
  EXPECT_LT(run.written().find('\f'), run.written().find("ADDITIONAL QUEUE"));
  // The first row below the headings is link 2, since link 1 is free-flow and is left out. The
  // description is cut to 20 columns in this table, against 40 in the link table.
  EXPECT_EQ(lines[heading + 6].substr(0, 31), "       2. " + padded("Queue 2", 20) + "*");
  EXPECT_EQ(run.state.report.linkLinesOnPage, 15);
}

}  // namespace
