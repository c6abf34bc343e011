/*
 * Checks the line source model, from the angle between wind and link up to whole hours with many
 * links and receptors. LineSourceRun supplies a small valid run that a test alters before calling
 * compute, receptorSetup or walk; each of these runs setupDispersion first and so sees the change.
 * The walk tests give walkElements a callback that records the elements it visits. The last tests
 * compare concentrations bit for bit with those reached another way. Links and receptors count
 * from 1.
 */
#include "dispersion/line_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/run_stop.h"
#include "dispersion/dispersion_setup.h"
#include "dispersion/element_place.h"
#include "dispersion/element_walk.h"
#include "test_run.h"

namespace {

using Element = std::pair<float, float>;

// A test run with one link from (0, 0) to (0, 100), 10 m wide, 1000 vehicles
// per hour at 10 g/mile, one receptor 1.8 m high, wind toward 80 degrees.
struct LineSourceRun : TestRun {
  LineSourceRun() {
    state.linkCount = 1;
    state.receptorCount = 1;
    Link& link = state.links[1];
    link.X2 = 0;
    link.Y2 = 100;
    link.LENGTH = 100;
    link.BRG = 0;
    link.TYPE = "AG";
    link.W = 10;
    LinkHour& hour = state.linkHours[1];
    hour.VPH = 1000;
    hour.EF = 10;
    hour.linkActive = 1;
    state.receptors[1] = Receptor{"R1", 20, 30, 1.8f};
    state.met.windDirection = 80;
    state.met.windSpeed = 1;
    state.met.stabilityClass = 4;
    state.met.mixHeight = 1000;
    state.met.julianDay = 12;
    state.met.hour = 7;
    state.ATIM = 60;
    state.Z0 = 175;
  }
  // Reads the cell of link 1 and receptor 1 back from the state, so a cell that the computation
  // failed to write shows up as its old value.
  float compute() {
    setupDispersion(state);
    computeHourConcentrations(state);
    return state.concentrationAt(1, 1);
  }
  ReceptorSetup receptorSetup() {
    setupDispersion(state);
    const HourSetup hour = setupHour(state);
    return setupReceptor(hour, setupLink(hour, state.links[1], state.linkHours[1]), state.receptors[1]);
  }
  // The elements of the walk in order, each with the outcome of its plume.
  std::vector<Element> walk(std::vector<ElementOutcome>* outcomes = nullptr) {
    setupDispersion(state);
    const HourSetup hour = setupHour(state);
    const LinkSetup link = setupLink(hour, state.links[1], state.linkHours[1]);
    const ReceptorSetup r = setupReceptor(hour, link, state.receptors[1]);
    std::vector<Element> elements;
    // The callback hands back the plume's real result, not a fixed one as in walkOf, because the
    // outcome has a say in how the walk goes on.
    walkElements(r.uDn, r.uUp, link.W, link.g, [&](float e1, float e2) {
      elements.emplace_back(e1, e2);
      const ElementResult result = elementContribution(hour.plume, link.plume, r.plume, e1, e2);
      if (outcomes) outcomes->push_back(result.outcome);
      return result;
    });
    return elements;
  }
};

// The elements a walk visits for the given ends, every element giving an amount.
std::vector<Element> walkOf(float uDn, float uUp, float W, float g) {
  std::vector<Element> elements;
  walkElements(uDn, uUp, W, g, [&](float e1, float e2) {
    elements.emplace_back(e1, e2);
    return ElementResult{ElementOutcome::amount, 1};
  });
  return elements;
}

}  // namespace

// Each band includes its lower limit: 19.5 degrees still gives 1.1, while 20, 50 and 70 give 1.5,
// 2 and 4. Directions 10 and 350 lie 20 degrees apart across north; 200 folds to 20 because the
// angle ignores which way along the link the wind blows, and 100 folds to 80.
TEST(WindLinkAngle, FoldsIntoZeroToNinetyAndPicksTheGrowthBand) {
  struct Case { float WD, BRG, theta, g; };
  for (const Case c : {Case{0, 0, 0, 1.1f}, Case{19.5f, 0, 19.5f, 1.1f}, Case{20, 0, 20, 1.5f},
                       Case{50, 0, 50, 2.0f}, Case{69.5f, 0, 69.5f, 2.0f}, Case{70, 0, 70, 4.0f},
                       Case{10, 350, 20, 1.5f}, Case{100, 0, 80, 4.0f}, Case{200, 0, 20, 1.5f},
                       Case{0, 270, 90, 4.0f}}) {
    const float theta = windLinkAngle(c.WD, c.BRG);
    EXPECT_FLOAT_EQ(theta, c.theta) << c.WD << " " << c.BRG;
    EXPECT_EQ(growthRatio(theta), c.g) << c.WD << " " << c.BRG;
  }
}

// A wind along the link gives 0.00017 radians instead of 0, and a wind square to it 1.5706, just
// short of pi/2, where the tangent grows without bound.
TEST(LinkSetup, HoldsAlphaOffZeroAndNinetyDegrees) {
  LineSourceRun run;
  setupDispersion(run.state);
  for (const auto& [WD, alpha] : {std::pair{0.0f, 0.00017f}, std::pair{90.0f, 1.5706f}}) {
    run.state.met.windDirection = WD;
    const HourSetup hour = setupHour(run.state);
    EXPECT_EQ(setupLink(hour, run.state.links[1], run.state.linkHours[1]).plume.alpha, alpha);
  }
}

// u runs along the link from the receptor's foot point (0, 30) and is positive upwind. With the
// wind toward 80 degrees the start of the link is the upwind end, at u = 30, and the far end lies
// at -70. An angle of 80 degrees gives a growth ratio of 4, so the elements are 10, 40 and 160 m
// long until the link's end cuts them: 10 to 50 becomes 10 to 30, and -50 to -210 becomes -50 to
// -70.
TEST(ElementWalk, TakesTheUpwindPhaseThenTheDownwindPhaseInOrder) {
  LineSourceRun run;
  const ReceptorSetup r = run.receptorSetup();
  EXPECT_DOUBLE_EQ(r.plume.p, 20);
  EXPECT_EQ(r.uDn, -70);
  EXPECT_EQ(r.uUp, 30);
  const std::vector<Element> expected = {{0, 10}, {10, 30}, {0, -10}, {-10, -50}, {-50, -70}};
  EXPECT_EQ(run.walk(), expected);
}

// At x = -20 the wind carries the link's plume away from the receptor. Both upwind elements come
// out as behind, and the walk visits none of the three downwind elements that the receptor at x =
// 20 gets.
TEST(ElementWalk, AnUpwindReceptorGetsNothingAfterTheUpwindPhase) {
  LineSourceRun run;
  run.state.receptors[1].X = -20;
  EXPECT_DOUBLE_EQ(run.receptorSetup().plume.p, -20);
  std::vector<ElementOutcome> outcomes;
  const std::vector<Element> expected = {{0, 10}, {10, 30}};
  EXPECT_EQ(run.walk(&outcomes), expected);
  EXPECT_EQ(outcomes, (std::vector{ElementOutcome::behind, ElementOutcome::behind}));
  EXPECT_EQ(run.compute(), 0.0f);
}

TEST(ElementWalk, SkipsElementsUntilTheyReachTheLink) {
  struct Case { float uDn, uUp; std::vector<Element> elements; };
  // Elements are still laid out from the foot point, with ends at 10, 30, 70 and 150 for a width
  // of 10 and a ratio of 2. For a link from 20 to 120 the first is passed over, the second starts
  // at 20 instead of 10, and the last stops at 120.
  const Case cases[] = {
      // The whole link upwind of the foot point: one phase only.
      {20, 120, {{20, 30}, {30, 70}, {70, 120}}},
      // The whole link downwind of the foot point.
      {-100, -20, {{-20, -30}, {-30, -70}, {-70, -100}}},
  };
  for (const Case& c : cases) EXPECT_EQ(walkOf(c.uDn, c.uUp, 10, 2), c.elements) << c.uDn;
}

// Elements taken in each phase of a walk, every element dropped so that only
// the link's ends can end a phase. Gives up (instead of hanging) long after
// the cap.
struct PhaseCount {
  float sum = 0;
  int upwind = 0, downwind = 0;
};
PhaseCount countPhases(float uDn, float uUp, float W, float g) {
  PhaseCount count;
  long long calls = 0;
  count.sum = walkElements(uDn, uUp, W, g, [&](float e1, float e2) {
    if (++calls > 100LL * kMaxPhaseElements) throw std::runtime_error("the walk does not end");
    (e1 + e2 > 0 ? count.upwind : count.downwind) += 1;  // the upwind phase lies at u > 0
    return ElementResult{ElementOutcome::dropped, 0};
  });
  return count;
}

TEST(ElementWalk, FiniteLinkEndsNeverReachThePhaseCap) {
  // The longest phases: the narrowest width, the smallest growth ratio and
  // link ends at the largest finite positions.
  constexpr float kMax = std::numeric_limits<float>::max();
  const float narrowest = std::numeric_limits<float>::denorm_min();
  struct Case { float uDn, uUp, W, g; };
  // The number of elements grows with the logarithm of the link's length over its width. In the
  // last case the lengths are 1, 4, 16 and so on; the end after n elements is (4^n - 1) / 3, which
  // passes the largest float, just under 2^128, at n = 65.
  for (const Case& c : {Case{-kMax, kMax, narrowest, 1.1f}, Case{-kMax, kMax, 1e-30f, 1.1f},
                        Case{-3e19f, 3e19f, 1e-3f, 1.1f}, Case{-kMax, kMax, 1, 4.0f}}) {
    const PhaseCount count = countPhases(c.uDn, c.uUp, c.W, c.g);
    EXPECT_FALSE(std::isnan(count.sum)) << c.W;
    EXPECT_GT(count.upwind, 0) << c.W;
    EXPECT_GT(count.downwind, 0) << c.W;
    EXPECT_LT(count.upwind, kMaxPhaseElements / 2) << c.W;
    EXPECT_LT(count.downwind, kMaxPhaseElements / 2) << c.W;
  }
}

TEST(ElementWalk, LinkEndsThatAreNotANumberEndAtTheCapWithNotANumber) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case { float uDn, uUp; };
  // Each would walk on for ever: no element end ever passes a downwind end
  // that is not a number.
  for (const Case& c : {Case{nan, nan}, Case{nan, 50}, Case{nan, -50}}) {
    PhaseCount count;
    ASSERT_NO_THROW(count = countPhases(c.uDn, c.uUp, 10, 1.1f)) << c.uDn << " " << c.uUp;
    // Every element here is dropped with an amount of 0, so the not-a-number comes from the walk
    // itself. It keeps a walk cut off at the cap from passing for a real sum.
    EXPECT_TRUE(std::isnan(count.sum)) << c.uDn << " " << c.uUp;
    // Only the total is bounded, because an element with an end that is not a number fails e1 + e2
    // > 0 and would count as downwind in either phase.
    EXPECT_LE(count.upwind + count.downwind, 2 * kMaxPhaseElements);
  }
}

// The receptor stands 8 m from the centre line of a 12 m wide link, so 2 m outside its edge,
// beside a fill 3 m high. Its height drops by 2 m, from 1.8 to -0.2, not by the full 3 m. Type AG
// keeps 1.8 even though H is still 3.
TEST(ReceptorSetup, AdjustsTheReceptorHeightOnAFillSlope) {
  LineSourceRun run;
  Link& link = run.state.links[1];
  link.TYPE = "FL";
  link.H = 3;
  link.W = 12;
  run.state.receptors[1].X = 8;
  EXPECT_NEAR(run.receptorSetup().plume.z, -0.2f, 1e-6);
  link.TYPE = "AG";
  EXPECT_EQ(run.receptorSetup().plume.z, 1.8f);
  link.TYPE = "ag";  // codes are case-sensitive
  EXPECT_NEAR(run.receptorSetup().plume.z, -0.2f, 1e-6);
}

TEST(ReceptorSetup, AReceptorOnTheLineHasNoSide) {
  LineSourceRun run;
  run.state.receptors[1].X = 0;
  const ReceptorSetup r = run.receptorSetup();
  EXPECT_EQ(r.plume.p, 0.0);
  // With p at exactly 0 there is no sign to take a side from, and the cell must still come out
  // finite.
  EXPECT_TRUE(std::isfinite(run.compute()));
}

TEST(HourConcentrations, WholeLinkValuesOfKnownSites) {
  struct Case {
    const char* what;
    const char* type;
    float H, receptorX, U, Z0, VS, VD, L;
    int k;
    float expected, tolerance;
  };
  const Case cases[] = {
      {"ground level", "AG", 0, 20, 1.0f, 175, 0, 0, 1000, 4, 192, 0.5f},
      {"deposition", "AG", 0, 20, 1.0f, 175, 0, 1, 1000, 4, 181, 0.5f},
      {"deposition and settling", "AG", 0, 20, 1.0f, 175, 2, 1, 1000, 4, 189, 0.5f},
      {"class B", "AG", 0, 20, 2.0f, 10, 0, 0, 200, 2, 89.3f, 0.05f},
      {"class F", "AG", 0, 20, 1.5f, 10, 0, 0, 200, 6, 174, 0.5f},
      {"depressed section", "DP", -5, 12, 1.0f, 175, 0, 0, 1000, 4, 354, 0.5f},
  };
  // The tolerance is half a unit in the last digit of the expected value: 0.5 for 192, 0.05 for
  // 89.3. Each case starts from a new run, so no setting carries over from the one before.
  for (const Case& c : cases) {
    LineSourceRun run;
    run.state.links[1].TYPE = c.type;
    run.state.links[1].H = c.H;
    run.state.receptors[1].X = c.receptorX;
    run.state.met.windSpeed = c.U;
    run.state.met.stabilityClass = c.k;
    run.state.met.mixHeight = c.L;
    run.state.Z0 = c.Z0;
    run.state.VS = c.VS;
    run.state.VD = c.VD;
    EXPECT_NEAR(run.compute(), c.expected, c.tolerance) << c.what;
  }
}

TEST(HourConcentrations, ApplyTheOutputFactorToEveryCell) {
  LineSourceRun pm;
  const float micrograms = pm.compute();
  LineSourceRun co;
  co.state.outputFactor = 0.0245f / 28;
  // Exact equality asks for the factor to multiply the finished float once. Scaling the elements
  // before they are summed could round differently. A cell of 192 would become 0.168.
  EXPECT_EQ(co.compute(), micrograms * (0.0245f / 28));
}

TEST(HourConcentrations, GiveZerosWhereNothingIsComputed) {
  struct Case { const char* what; void (*change)(RunState&); };
  const Case cases[] = {
      {"calm hour", [](RunState& s) { s.met.calm = true; s.outputFactor = 5; }},
      {"inactive link", [](RunState& s) { s.linkHours[1].linkActive = 0; }},
      {"empty queue", [](RunState& s) { s.links[1].LENGTH = 0; s.links[1].X2 = 0; s.links[1].Y2 = 0; }},
      {"no width", [](RunState& s) { s.links[1].W = 0; }},
  };
  for (const Case& c : cases) {
    LineSourceRun run;
    // A value that no case expects, so a cell that is skipped rather than set to zero fails the
    // test.
    run.state.concentrationAt(1, 1) = 7;
    c.change(run.state);
    EXPECT_EQ(run.compute(), 0.0f) << c.what;
  }
}

TEST(HourConcentrations, StopOnAClassWithoutCoefficients) {
  LineSourceRun run;
  // The day and hour in the message are those the LineSourceRun constructor sets. The same text
  // goes to both streams, ending in CR LF in the messages and in LF alone on the console.
  run.state.met.stabilityClass = 0;
  EXPECT_THROW(run.compute(), RunStop);
  const std::string message =
      " The met record of Julian day 12, hour 7 has stability class 0, which has no dispersion "
      "coefficients; the run stops.";
  EXPECT_EQ(run.messages.str(), message + "\r\n");
  EXPECT_EQ(run.console.str(), message + "\n");
}

TEST(ElementWalk, TabledGrowthPowersEqualThePowerFunction) {
  for (const volatile float g : kGrowthRatios) {  // volatile: no folding by the compiler
    const float* powers = growthPowers(g);
    ASSERT_NE(powers, nullptr) << g;
    for (int n = 0; n < kTabledPowers; ++n) EXPECT_EQ(powers[n], std::pow(g, static_cast<float>(n))) << g << "^" << n;
  }
  // A ratio outside kGrowthRatios has no table, so a caller must be ready for null.
  EXPECT_EQ(growthPowers(3.0f), nullptr);
}

// The element plume skips the arc tangent where w/m is far from tan(alpha),
// and the vertical terms where every crosswind band is zero. Across winds,
// receptors and link types both must give the bits of the full computation.
TEST(HourConcentrations, ShortcutsGiveTheBitsOfTheFullComputation) {
  const float infinity = std::numeric_limits<float>::infinity();
  // Counts the nonzero cells among the 2 x 48 x 48 = 4608 compared, since two paths that both gave
  // only zeros would agree without proving anything.
  int cells = 0;
  for (const char* type : {"AG", "DP"}) {
    for (float WD = 0; WD < 360; WD += 7.5f) {
      LineSourceRun run;
      run.state.links[1].TYPE = type;
      run.state.links[1].H = type[0] == 'D' ? -4.0f : 0.0f;
      run.state.met.windDirection = WD;
      // The direction is truncated first: 7.5 gives 1 + 7 % 6 = 2. In steps of 7.5 degrees this
      // reaches classes 1, 2, 4 and 5.
      run.state.met.stabilityClass = 1 + static_cast<int>(WD) % 6;
      setupDispersion(run.state);
      const HourSetup hour = setupHour(run.state);
      const LinkSetup fast = setupLink(hour, run.state.links[1], run.state.linkHours[1]);
      LinkSetup full = fast;
      // No finite w/m lies beyond infinite limits, so the arc tangent is computed every time;
      // clearing the flag below does the same for the vertical terms.
      full.plume.mAlphaAbove = infinity;
      full.plume.mAlphaBelow = -infinity;
      full.plume.zeroBandsGiveZero = false;
      for (float X : {-300.0f, -25.0f, -6.0f, 0.0f, 3.0f, 12.0f, 40.0f, 500.0f})
        for (float Y : {-400.0f, 0.0f, 50.0f, 100.0f, 130.0f, 900.0f}) {
          const Receptor receptor{"R", X, Y, 1.8f};
          // The bytes are compared because == would take 0 and -0 as equal and would reject two
          // identical not-a-numbers.
          const float a = computeCell(hour, fast, receptor), b = computeCell(hour, full, receptor);
          EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << type << " WD " << WD << " at " << X << ", " << Y;
          cells += a != 0;
        }
    }
  }
  EXPECT_GT(cells, 500);  // most cells see the link
}

TEST(HourConcentrations, AnyNumberOfWorkersGivesTheSameBitsAndHandsOverEachCompleteRowOnce) {
  LineSourceRun run;
  RunState& state = run.state;
  state.linkCount = 9;
  state.receptorCount = 5;
  for (int l = 1; l <= state.linkCount; ++l) {
    Link& link = state.links[l];
    link = state.links[1];
    link.X1 = 30.0f * l;
    link.X2 = link.X1 + 40;
    // Every link runs 40 m east and 100 m north, so its bearing is atan(40 / 100) = 21.8 degrees.
    // Length and bearing are fields of their own and must be kept in step with the end points by
    // hand.
    link.LENGTH = std::sqrt(40.0 * 40.0 + 100.0 * 100.0);
    link.BRG = 21.8f;
    link.TYPE = l % 3 == 0 ? "BR" : "AG";
    link.H = l % 3 == 0 ? 6.0f : 0.0f;
    state.linkHours[l] = state.linkHours[1];
    state.linkHours[l].VPH = 100.0f * l;
  }
  state.linkHours[4].linkActive = 0;
  for (int r = 1; r <= state.receptorCount; ++r) state.receptors[r] = Receptor{"R", 45.0f * r - 20, 35, 1.8f};
  setupDispersion(state);

  computeHourConcentrations(state);
  const std::vector<float> alone = state.linkConcentration;
  // Wipes out the first run's results, so that a cell the workers leave unwritten cannot match by
  // accident.
  std::fill(state.linkConcentration.begin(), state.linkConcentration.end(), 7.0f);
  LineSourceWorkspace threeWorkers(3);
  std::mutex handing;
  std::vector<int> handedOver(state.linkCount + 1);
  bool complete = true;
  // Worker threads may call this at the same time, so the lock guards the counts and the flag. A
  // row is compared at the moment it is handed over, which catches one passed on before its last
  // cell is written.
  computeHourConcentrations(state, threeWorkers, [] {}, [&](int l) {
    std::lock_guard lock(handing);
    ++handedOver[l];
    for (int r = 1; r <= state.receptorCount; ++r)
      complete &= std::memcmp(&alone[&state.concentrationAt(l, r) - state.linkConcentration.data()],
                              &state.concentrationAt(l, r), sizeof(float)) == 0;
  });
  EXPECT_TRUE(complete);
  // Link 4 is inactive but must be handed over once like the others.
  for (int l = 1; l <= state.linkCount; ++l) EXPECT_EQ(handedOver[l], 1) << "link " << l;
  int seen = 0;
  for (int l = 1; l <= state.linkCount; ++l)
    for (int r = 1; r <= state.receptorCount; ++r) {
      // The cell's distance from the start of the live array is its index in the copy, which
      // spares the test from knowing how rows and columns are laid out.
      const float a = alone[&state.concentrationAt(l, r) - state.linkConcentration.data()];
      const float b = state.concentrationAt(l, r);
      EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "link " << l << ", receptor " << r;
      seen += b > 0;
    }
  EXPECT_EQ(state.concentrationAt(4, 2), 0.0f);  // the inactive link
  EXPECT_GT(seen, 10);  // receptors downwind of a link
}

// The hour's computation takes a link's receptors and elements together;
// each cell must still have the bits of the one-at-a-time reference.
TEST(HourConcentrations, EveryCellHasTheBitsOfTheOneAtATimeReference) {
  LineSourceRun run;
  RunState& state = run.state;
  state.linkCount = 12;
  // 21 is not a multiple of 4, 8 or 16, so receptors taken in groups of such a size leave a partly
  // filled group at the end.
  state.receptorCount = 21;
  const char* types[] = {"AG", "BR", "FL", "DP"};
  for (int l = 1; l <= state.linkCount; ++l) {
    Link& link = state.links[l];
    link = state.links[1];
    link.X1 = 37.0f * l - 200;
    link.Y1 = 11.0f * (l % 5);
    // Lengths run from 20 m (l = 7) to 290 m (l = 6), and bearings up to 348 degrees. Bearings
    // turn clockwise from north, hence the sine for x and the cosine for y; 0.01745329 is pi /
    // 180.
    const float length = 20.0f + 45.0f * (l % 7), bearing = 29.0f * l;
    link.X2 = link.X1 + length * std::sin(bearing * 0.01745329f);
    link.Y2 = link.Y1 + length * std::cos(bearing * 0.01745329f);
    link.LENGTH = length;
    link.BRG = bearing;
    link.TYPE = types[l % 4];
    // Follows the types array: l % 4 of 3 is DP, below ground, 0 is AG, at ground level, and BR
    // and FL are raised.
    link.H = l % 4 == 3 ? -3.5f : l % 4 == 0 ? 0.0f : 2.5f;
    link.W = 8.0f + l;
    state.linkHours[l] = state.linkHours[1];
    state.linkHours[l].VPH = 150.0f * l;
  }
  for (int r = 1; r <= state.receptorCount; ++r)
    state.receptors[r] = Receptor{"R", 23.0f * r - 240, 15.0f * (r % 9) - 60, r % 6 == 0 ? 0.0f : 1.8f};
  state.receptors[5].X = state.links[3].X1;  // on a link end
  state.receptors[5].Y = state.links[3].Y1;
  // Not a power of two, so multiplying by it rounds, and a factor applied at another stage can
  // show in the bits.
  state.outputFactor = 0.8731f;
  int cells = 0;
  for (int hour = 0; hour < 12; ++hour) {
    state.met.windDirection = 31.0f * hour;
    state.met.stabilityClass = 1 + hour % 6;
    // Hours 2, 5, 8 and 11 have settling and deposition, which pairs them with classes 3 and 6.
    // The setup is run again each hour because these values change.
    state.VS = hour % 3 == 2 ? 1.5f : 0.0f;  // with settling and deposition now and then
    state.VD = hour % 3 == 2 ? 0.7f : 0.0f;
    setupDispersion(state);
    computeHourConcentrations(state);
    const HourSetup setup = setupHour(state);
    for (int l = 1; l <= state.linkCount; ++l) {
      const LinkSetup link = setupLink(setup, state.links[l], state.linkHours[l]);
      for (int r = 1; r <= state.receptorCount; ++r) {
        // computeCell gives the concentration before the output factor, so the reference applies
        // it here as one last float multiplication.
        const float want = computeCell(setup, link, state.receptors[r]) * state.outputFactor;
        const float have = state.concentrationAt(l, r);
        EXPECT_EQ(std::memcmp(&want, &have, sizeof want), 0) << "hour " << hour << ", link " << l << ", receptor " << r;
        cells += have != 0;
      }
    }
  }
  // Of the 12 x 12 x 21 = 3024 cells compared, enough must be nonzero for the agreement to mean
  // something.
  EXPECT_GT(cells, 1000);
}
