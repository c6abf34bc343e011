/*
 * Gives computeQueues one link with an hour of signal data and checks the queue it lays: its size
 * and length, the moved end point, and the hour's VPH and EF. setQueueLink fills the link and its
 * LinkHour directly, so these tests need no deck. One test instead runs the whole program twice
 * through DeckRunner and compares the hourly values of two almost identical links.
 */
#include "links/queue_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "deck_runner.h"
#include "links/link_geometry.h"
#include "test_run.h"

namespace {

struct Signal {
  int C, R;
  float L;
  int approachVol, NLANES, S, signalType, arrivalRate;
};

// One queue link from the origin to (X2, Y2), with the hour's signal data.
void setQueueLink(TestRun& run, float X2, float Y2, const Signal& s) {
  RunState& state = run.state;
  state.linkCount = 1;
  Link& link = state.links[1];
  link.linkKind = LinkKind::Queue;
  link.X2 = X2, link.Y2 = Y2, link.W = 10;
  link.NLANES = s.NLANES;
  // The geometry is derived from the end points, so it comes after them and before computeQueues.
  // X1 and Y1 are left alone, so a test may set them beforehand.
  computeLinkGeometry(state);
  LinkHour& h = state.linkHours[1];
  h.cycleLength = s.C, h.redTime = s.R, h.clearanceLostTime = s.L, h.approachVol = s.approachVol;
  h.saturationFlowRate = s.S, h.signalType = s.signalType, h.arrivalRate = s.arrivalRate;
  h.idleEmFac = 10;
  h.linkActive = 1;
}

struct QueueCase {
  float X2, Y2;  // the link: north 200 m or east 100 m
  Signal signal;
  float VC, QUEUE;
  double LENGTH;
  bool truncated;
  float VPH;
};

TEST(QueueModel, QueuesOfThreeKnownApproaches) {
  // In the first case 900 vehicles on 2 lanes make 450, and 1600 / 90 x (50 - 2 - 2) cut to a
  // whole number is 817: 450 / 817 = 0.5508. A red time of 40 s gathers 450 x 40 / 3600 = 5
  // vehicles, laid over 30 m. At 6 m each, the second case's 59.31 would need about 356 m, so it
  // is cut to the link's 200 m.
  const QueueCase cases[] = {
      {0, 200, {90, 40, 2.0f, 900, 2, 1600, 1, 3}, 0.5508f, 5.0f, 30, false, 23.84f},
      {0, 200, {90, 40, 2.0f, 1800, 2, 1600, 1, 3}, 1.1016f, 59.31f, 200, true, 23.84f},
      {100, 0, {60, 30, 2.0f, 1000, 1, 1600, 2, 4}, 1.443f, 168.28f, 100, true, 13.41f},
  };
  for (const QueueCase& c : cases) {
    TestRun run;
    setQueueLink(run, c.X2, c.Y2, c.signal);
    computeQueues(run.state);
    const Link& link = run.state.links[1];
    const LinkHour& h = run.state.linkHours[1];
    SCOPED_TRACE(c.signal.approachVol);
    EXPECT_NEAR(link.VC, c.VC, 1e-3);
    EXPECT_NEAR(link.QUEUE, c.QUEUE, 0.01);
    EXPECT_NEAR(link.LENGTH, c.LENGTH, 1e-4);
    EXPECT_EQ(link.queueTruncated, c.truncated);
    // VPH does not follow the traffic: volumes of 900 and 1800 both give 23.84. It goes with lanes
    // x red / cycle, as 23.84 / (2 x 40 / 90) and 13.41 / (1 x 30 / 60) are both 26.82.
    EXPECT_NEAR(h.VPH, c.VPH, 0.01);
    EXPECT_EQ(h.EF, 100.0f);
    // The queue is laid from the first end point along the link.
    EXPECT_NEAR(link.X2, c.X2 == 0 ? 0 : link.LENGTH, 1e-4);
    EXPECT_NEAR(link.Y2, c.Y2 == 0 ? 0 : link.LENGTH, 1e-4);
    // One of the two coordinates is 0, so their sum is the length as given, which is kept when the
    // queue shortens the link.
    EXPECT_EQ(link.inputLength, c.X2 + c.Y2);
  }
}

TEST(QueueModel, ABearingOfZeroLaysTheQueueNorthLikeABearingOf360) {
  // A hair east of due north the bearing rounds to 0, which no quadrant of
  // the bearings above 0 holds; it is kept as 0 and the queue still laid.
  const Signal signal{90, 40, 2.0f, 900, 2, 1600, 1, 3};
  TestRun hair, north;
  for (auto [run, X2] : {std::pair{&hair, 1000.0001f}, std::pair{&north, 1000.0f}}) {
    Link& link = run->state.links[1];
    // Set before setQueueLink, which computes the geometry. Near 1000 a float moves in steps of
    // about 0.00006, so 1000.0001f stays distinct from 1000.
    link.X1 = 1000;
    setQueueLink(*run, X2, 1000, signal);
    computeQueues(run->state);
  }
  const Link& a = hair.state.links[1];
  const Link& b = north.state.links[1];
  EXPECT_EQ(a.BRG, 0.0f);
  EXPECT_EQ(b.BRG, 360.0f);
  EXPECT_EQ(a.LENGTH, 30.0);
  EXPECT_EQ(a.LENGTH, b.LENGTH);
  EXPECT_NEAR(a.X2, b.X2, 1e-3);
  EXPECT_NEAR(a.Y2, b.Y2, 1e-3);
  EXPECT_EQ(b.X2, 1000.0f);
  EXPECT_EQ(b.Y2, 30.0f);
}

// The hourly values of the CSV POS file of a one-receptor run, in order.
std::vector<double> hourlyValues(const std::string& csv) {
  // With one receptor the value is the last field of a row. std::stod stops at a trailing carriage
  // return, but throws on a row with no number there.
  std::vector<double> values;
  std::istringstream lines(csv);
  std::string line;
  for (int heading = 0; heading < 7 && std::getline(lines, line);) ++heading;  // six lines and the column names
  while (std::getline(lines, line)) values.push_back(std::stod(line.substr(line.rfind(',') + 1)));
  return values;
}

TEST(QueueModel, ADeckWithABearingOfZeroGivesTheKerbValuesOfTheDeckPointingDueNorth) {
  const std::filesystem::path deck =
      std::filesystem::path(TARNWICK_SOURCE_DIR) / "tests/decks/queue_link_bearing_zero";
  std::vector<double> kerb[2];
  for (int run = 0; run < 2; ++run) {
    DeckRunner runner;
    for (const char* name : {"tarnk.ctl", "met.dat", "main.inp"})
      std::filesystem::copy_file(deck / name, runner.dir() / name);
    if (run == 1) {  // the far end exactly north: X2 = 1000, bearing 360
      std::string input = runner.read("main.inp");
      // If the deck no longer holds this text, find gives npos and replace throws, so the two runs
      // cannot silently become the same.
      input.replace(input.find("1000.0001"), 9, "1000.");
      runner.write("main.inp", input);
    }
    ASSERT_EQ(runner.run(), 0) << runner.console();
    kerb[run] = hourlyValues(runner.read("series.csv"));
  }
  ASSERT_EQ(kerb[0].size(), 24u);
  ASSERT_EQ(kerb[0].size(), kerb[1].size());
  double highest = 0;
  for (size_t h = 0; h < kerb[0].size(); ++h) {
    // Allows one step of 0.01, with a little room for floating-point error.
    EXPECT_NEAR(kerb[0][h], kerb[1][h], 0.0101) << "hour " << h + 1;  // the last digit may round apart
    highest = std::max(highest, kerb[0][h]);
  }
  // Two runs without any queue emissions would agree as well, so a clearly high value is required.
  EXPECT_GT(highest, 40.0);
}

TEST(QueueModel, LaneVolumeIsAnIntegerQuotient) {
  TestRun a, b;
  setQueueLink(a, 0, 200, {90, 40, 2.0f, 900, 2, 1600, 1, 3});
  // 901 / 2 is cut to 450, the same as 900 / 2, so both runs must agree exactly.
  setQueueLink(b, 0, 200, {90, 40, 2.0f, 901, 2, 1600, 1, 3});
  computeQueues(a.state);
  computeQueues(b.state);
  EXPECT_EQ(a.state.links[1].VC, b.state.links[1].VC);
  EXPECT_EQ(a.state.links[1].QUEUE, b.state.links[1].QUEUE);
}

TEST(QueueModel, LessTrafficThanLanesGivesAQueueOfLengthZero) {
  TestRun run;
  setQueueLink(run, 0, 200, {90, 40, 2.0f, 1, 2, 1600, 1, 3});
  computeQueues(run.state);
  const Link& link = run.state.links[1];
  // 1 / 2 is cut to 0 vehicles per lane, so the end point falls back on the first one, while VPH
  // keeps its full value.
  EXPECT_EQ(link.VC, 0.0f);
  EXPECT_EQ(link.QUEUE, 0.0f);
  EXPECT_EQ(link.LENGTH, 0.0);
  EXPECT_EQ(link.queueTruncated, false);
  EXPECT_EQ(link.X2, link.X1);
  EXPECT_EQ(link.Y2, link.Y1);
  EXPECT_NEAR(run.state.linkHours[1].VPH, 23.84f, 0.01);
}

TEST(QueueModel, InactiveQueueLinksAndFreeFlowLinksAreLeftAsTheyWere) {
  TestRun run;
  setQueueLink(run, 0, 200, {90, 40, 2.0f, 900, 2, 1600, 1, 3});
  run.state.linkHours[1].linkActive = 0;
  computeQueues(run.state);
  // 200 is the length from computeLinkGeometry, not yet touched by a queue.
  EXPECT_EQ(run.state.links[1].LENGTH, 200.0);
  EXPECT_EQ(run.state.links[1].QUEUE, 0.0f);

  run.state.links[1].linkKind = LinkKind::FreeFlow;
  run.state.linkHours[1].linkActive = 1;
  computeQueues(run.state);
  EXPECT_EQ(run.state.links[1].LENGTH, 200.0);
  // EF is still 0 after both calls; a processed queue link would have 100.
  EXPECT_EQ(run.state.linkHours[1].EF, 0.0f);
}

}  // namespace
