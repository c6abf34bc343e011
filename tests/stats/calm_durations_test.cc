/*
 * Checks how runs of calm hours are counted. `feedHours` turns a pattern into hours, `c` for calm,
 * and carries on past midnight into the next day. A run is recorded by the first hour that is not
 * calm after it, so the patterns in the first test end with `-`.
 */
#include "stats/calm_durations.h"

#include <gtest/gtest.h>

#include "stats_hours.h"

namespace {

struct Recorded {
  int length, count, day, hour;
};

TEST(NoteCalmHour, RecordsEachRunByItsTrueLengthAndLastCalmHour) {
  const struct {
    int day, hour;
    std::string pattern;
    Recorded run;
  } cases[] = {
      {10, 2, "-ccc-", {3, 1, 10, 5}},                    // hours 3 to 5 of day 10
      {10, 22, "ccc-", {3, 1, 10, 24}},                   // ends at midnight
      {1, 1, std::string(24, 'c') + "-", {24, 1, 1, 24}},  // a whole day
      {1, 1, std::string(26, 'c') + "-", {26, 1, 2, 2}},
  };
  for (const auto& c : cases) {
    TestRun run;
    run.state.loop.passNumber = 1;
    const std::string& pattern = c.pattern;
    feedHours(run.state, c.day, c.hour, pattern);
    const CalmRuns& calm = run.state.stats.calm;
    // The table is indexed by run length and reaches just to the longest run, so a run of 26 makes
    // 27 entries.
    ASSERT_EQ(static_cast<int>(calm.calmFrequency.size()), c.run.length + 1) << pattern;
    EXPECT_EQ(calm.calmFrequency[c.run.length], c.run.count);
    EXPECT_EQ(calm.occurrences[c.run.length][0].julianDay, c.run.day);
    EXPECT_EQ(calm.occurrences[c.run.length][0].hour, c.run.hour);
    EXPECT_EQ(calm.calmRunLength, 0);
  }
}

TEST(NoteCalmHour, OnlyTheMainPassRecordsAndAnOpenRunIsNeverRecorded) {
  TestRun run;
  RunState& s = run.state;
  s.loop.passNumber = 2;
  // The second pass comes first here: its closed run must leave no record. The three hours that
  // follow in pass 1 stay open, so they show in the running length alone.
  feedHours(s, 1, 1, "cc-");
  s.loop.passNumber = 1;
  feedHours(s, 2, 1, "ccc");
  EXPECT_TRUE(s.stats.calm.calmFrequency.empty());
  EXPECT_EQ(s.stats.calm.calmRunLength, 3);
}

}  // namespace
