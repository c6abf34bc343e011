#include "links/queue_model.h"

#include <gtest/gtest.h>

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
  link.linkKind = 2;
  link.X2 = X2, link.Y2 = Y2, link.W = 10;
  link.NLANES = s.NLANES;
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
  const char* TRUNC;
  float VPH;
};

TEST(QueueModel, QueuesOfThreeKnownApproaches) {
  const QueueCase cases[] = {
      {0, 200, {90, 40, 2.0f, 900, 2, 1600, 1, 3}, 0.5508f, 5.0f, 30, "NO ", 23.84f},
      {0, 200, {90, 40, 2.0f, 1800, 2, 1600, 1, 3}, 1.1016f, 59.31f, 200, "YES", 23.84f},
      {100, 0, {60, 30, 2.0f, 1000, 1, 1600, 2, 4}, 1.443f, 168.28f, 100, "YES", 13.41f},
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
    EXPECT_EQ(link.TRUNC, c.TRUNC);
    EXPECT_NEAR(h.VPH, c.VPH, 0.01);
    EXPECT_EQ(h.EF, 100.0f);
    // The queue is laid from the first end point along the link.
    EXPECT_NEAR(link.X2, c.X2 == 0 ? 0 : link.LENGTH, 1e-4);
    EXPECT_NEAR(link.Y2, c.Y2 == 0 ? 0 : link.LENGTH, 1e-4);
    EXPECT_EQ(link.inputLength, c.X2 + c.Y2);
  }
}

TEST(QueueModel, LaneVolumeIsAnIntegerQuotient) {
  TestRun a, b;
  setQueueLink(a, 0, 200, {90, 40, 2.0f, 900, 2, 1600, 1, 3});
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
  EXPECT_EQ(link.VC, 0.0f);
  EXPECT_EQ(link.QUEUE, 0.0f);
  EXPECT_EQ(link.LENGTH, 0.0);
  EXPECT_EQ(link.TRUNC, "NO ");
  EXPECT_EQ(link.X2, link.X1);
  EXPECT_EQ(link.Y2, link.Y1);
  EXPECT_NEAR(run.state.linkHours[1].VPH, 23.84f, 0.01);
}

TEST(QueueModel, InactiveQueueLinksAndFreeFlowLinksAreLeftAsTheyWere) {
  TestRun run;
  setQueueLink(run, 0, 200, {90, 40, 2.0f, 900, 2, 1600, 1, 3});
  run.state.linkHours[1].linkActive = 0;
  computeQueues(run.state);
  EXPECT_EQ(run.state.links[1].LENGTH, 200.0);
  EXPECT_EQ(run.state.links[1].QUEUE, 0.0f);

  run.state.links[1].linkKind = 1;
  run.state.linkHours[1].linkActive = 1;
  computeQueues(run.state);
  EXPECT_EQ(run.state.links[1].LENGTH, 200.0);
  EXPECT_EQ(run.state.linkHours[1].EF, 0.0f);
}

}  // namespace
