/*
 * Checks computeLinkGeometry, which derives each link's length, bearing and angle values from its
 * end points and refuses links that break its rules. setLinks puts the shapes and the coordinate
 * scale into a run's state, the geometry is computed, and the test reads either the link's fields
 * or the stop message. Several tests sit exactly on a limit and just beyond it, so that a changed
 * comparison shows up.
 */
#include "links/link_geometry.h"

#include <gtest/gtest.h>

#include <string>

#include "core/run_stop.h"
#include "test_run.h"

namespace {

struct LinkShape {
  float X1, Y1, X2, Y2, H, W;
};

// Replaces the links of the run. Shapes are in input units, and scale is the factor that turns
// them into metres.
void setLinks(TestRun& run, std::initializer_list<LinkShape> shapes, float scale = 1) {
  run.state.coordinateScale = scale;
  run.state.linkCount = 0;
  for (const LinkShape& s : shapes) {
    // The count is raised before it is used as index, so the first shape becomes link 1 and
    // element 0 stays untouched.
    Link& link = run.state.links[++run.state.linkCount];
    link.X1 = s.X1, link.Y1 = s.Y1, link.X2 = s.X2, link.Y2 = s.Y2, link.H = s.H, link.W = s.W;
  }
}

struct BearingCase {
  float X2, Y2, BRG;
};

TEST(LinkGeometry, BearingsOfTheEightCompassDirections) {
  // Bearings run clockwise from the positive Y axis, from end 1 to end 2. Due north must come out
  // as 360, not 0.
  const BearingCase cases[] = {{0, 100, 360},    {100, 0, 90},      {0, -100, 180},  {-100, 0, 270},
                               {100, 100, 45},   {100, -100, 135},  {-100, -100, 225}, {-100, 100, 315}};
  for (const BearingCase& c : cases) {
    TestRun run;
    setLinks(run, {{0, 0, c.X2, c.Y2, 0, 10}});
    computeLinkGeometry(run.state);
    EXPECT_FLOAT_EQ(run.state.links[1].BRG, c.BRG) << c.X2 << "," << c.Y2;
  }
}

TEST(LinkGeometry, LengthIsKeptTwiceAndTheAnglePairsFollowTheBearing) {
  TestRun run;
  // A 3-4-5 triangle: the length is the root of 900 + 1600, which is 50, the sine of the bearing
  // is 30/50 and the cosine 40/50. The width of 50 equals the length, which is still allowed.
  setLinks(run, {{0, 0, 30, 40, 0, 50}});
  computeLinkGeometry(run.state);
  const Link& link = run.state.links[1];
  EXPECT_EQ(link.LENGTH, 50.0);
  EXPECT_EQ(link.inputLength, 50.0);
  EXPECT_NEAR(link.sinBrg, 0.6f, 1e-6);
  EXPECT_NEAR(link.cosBrg, 0.8f, 1e-6);
  EXPECT_NEAR(link.sin180, 0.6f, 1e-6);   // sin(180 - BRG)
  EXPECT_NEAR(link.cos270, -0.6f, 1e-6);  // cos(270 - BRG)
  EXPECT_NEAR(link.sin360, -0.6f, 1e-6);  // sin(360 - BRG)
}

// Both texts are in the message file's form with CR LF; the console form is derived from them in
// the test.
const std::string kLengthStop =
    "\r\n\r\nPROGRAM RUN TERMINATED\r\n\r\n\r\n * * LINK LENGTH MUST BE GREATER THAN OR EQUAL TO LINK WIDTH.\r\n";
const std::string kHeightStop =
    "\r\n\r\nPROGRAM RUN TERMINATED\r\n\r\n\r\n * * SOURCE MUST BE WITHIN 10 METERS OF DATUM.\r\n";

struct RuleCase {
  LinkShape shape;
  float scale;
  std::string messages;  // empty: accepted
};

TEST(LinkGeometry, LengthAndHeightRulesInMetres) {
  // Both limits belong to the accepted range: heights of -10 and 10 m pass, and so does a length
  // of 50 with a width of 50, while 50.1 is refused. The height is compared after scaling, so 33
  // is too high only because 33 * 0.3048 exceeds 10.
  const RuleCase cases[] = {
      {{0, 0, 100, 0, 32.8f, 10}, 0.3048f, ""},  // 9.997 m
      {{0, 0, 100, 0, 33, 10}, 0.3048f, kHeightStop},  // 10.058 m
      {{0, 0, 100, 0, -10, 10}, 1, ""},
      {{0, 0, 100, 0, 10, 10}, 1, ""},
      {{0, 0, 30, 40, 0, 50}, 1, ""},
      {{0, 0, 30, 40, 0, 50.1f}, 1, kLengthStop},
      {{0, 0, 20, 0, 50, 30}, 1, kLengthStop},  // both rules broken: length first
  };
  for (const RuleCase& c : cases) {
    TestRun run;
    setLinks(run, {c.shape}, c.scale);
    if (c.messages.empty()) {
      EXPECT_NO_THROW(computeLinkGeometry(run.state)) << c.shape.H;
      continue;
    }
    EXPECT_THROW(computeLinkGeometry(run.state), RunStop);
    EXPECT_EQ(run.messages.str(), c.messages);
    std::string console = c.messages;
    // Removes the CRs one at a time until none is found, leaving the bare LF of the console.
    for (size_t at; (at = console.find('\r')) != std::string::npos;) console.erase(at, 1);
    EXPECT_EQ(run.console.str(), console);
  }
}

TEST(LinkGeometry, LinksWithoutWidthOrLengthAreRejectedByName) {
  struct Case {
    // Link 1 is sound in each case, so the message has to name link 2. The last shape has neither
    // length nor width, and the message shows that the end points are checked first.
    LinkShape second;
    std::string message;
  } cases[] = {
      {{0, 0, 100, 0, 0, 0}, " The width of link 2 is 0 m: a link must be wider than 0 m.\r\n"},
      {{0, 0, 100, 0, 0, -3.5f}, " The width of link 2 is -3.5 m: a link must be wider than 0 m.\r\n"},
      {{5, 5, 5, 5, 0, 0}, " The end points of link 2 coincide: a link must have a length.\r\n"},
  };
  for (const Case& c : cases) {
    TestRun run;
    setLinks(run, {{0, 0, 100, 0, 0, 10}, c.second});
    EXPECT_THROW(computeLinkGeometry(run.state), RunStop);
    EXPECT_EQ(run.messages.str(), c.message);
  }
}

// Values beyond single precision, once scaled or squared, would leave the
// receptors' positions along the link not a number (and the walk without end).
TEST(LinkGeometry, CoordinatesLengthsAndReceptorDistancesMustBeFinite) {
  struct Case {
    LinkShape shape;
    // Single precision ends near 3.4e38. A coordinate of 1e9 scaled by 1e30 is 1e39 and overflows.
    // A receptor 2e19 m away gives a square of 4e38, too large, while 1.8e19 gives 3.24e38 and
    // passes. With the receptor at -9e18 and end 2 at 1e19 the distance is 1.9e19, whose square of
    // 3.61e38 overflows although the one to end 1 does not.
    float scale, receptorX;
    std::string message;  // empty: accepted
  } cases[] = {
      {{0, 0, 1e9f, 0, 0, 10}, 1e30f, 0,
       "The coordinate X2 of link 1 works out as inf m with the coordinate scale 1e+30: link coordinates must be "
       "finite numbers."},
      {{0, -1e10f, 0, 0, 0, 10}, -1e30f, 0,
       "The coordinate Y1 of link 1 works out as inf m with the coordinate scale -1e+30: link coordinates must be "
       "finite numbers."},
      {{-3e38f, 0, 3e38f, 0, 0, 10}, 1, 0,
       "The length of link 1 works out as inf m: its end points must lie less than about 1.8e19 m apart."},
      {{0, 0, 100, 0, 0, 10}, 1, 2e19f,
       "The squared distance from receptor 1 to end 1 of link 1 works out as inf m2: receptors must lie less than "
       "about 1.8e19 m from every link end."},
      {{0, 0, 1e19f, 0, 0, 10}, 1, -9e18f,
       "The squared distance from receptor 1 to end 2 of link 1 works out as inf m2: receptors must lie less than "
       "about 1.8e19 m from every link end."},
      {{0, 0, 1e-28f, 0, 0, 1e-30f}, 1e30f, 0, ""},
      {{0, 0, 100, 0, 0, 10}, 1, 1.8e19f, ""},
  };
  for (const Case& c : cases) {
    TestRun run;
    setLinks(run, {c.shape}, c.scale);
    run.state.receptorCount = 1;
    // The receptor lies on the X axis, so for links along that axis its distance to an end is
    // simply the difference in X.
    run.state.receptors[1] = Receptor{"R", c.receptorX, 0, 1.8f};
    if (c.message.empty()) {
      EXPECT_NO_THROW(computeLinkGeometry(run.state)) << c.receptorX;
      continue;
    }
    EXPECT_THROW(computeLinkGeometry(run.state), RunStop) << c.message;
    EXPECT_EQ(run.messages.str(), " " + c.message + "\r\n");
    EXPECT_EQ(run.console.str(), " " + c.message + "\n");
  }
}

}  // namespace
