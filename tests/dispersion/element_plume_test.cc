#include "dispersion/element_place.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>

#include "core/elementary_math.h"

TEST(TailProbability, FollowsThePolynomialApproximationUpToFiveSigma) {
  struct Case { float ratio; float expected; };
  for (const Case c : {Case{0, 0.49994f}, Case{1, 0.15864f}, Case{2, 0.02275f}, Case{3, 0.00135f}}) {
    EXPECT_NEAR(tailProbability(c.ratio * 7, 7), c.expected, 5e-6) << "ratio " << c.ratio;
    EXPECT_EQ(tailProbability(-c.ratio * 7, 7), tailProbability(c.ratio * 7, 7));
  }
  EXPECT_GT(tailProbability(5, 1), 0.0f);  // exactly five is still computed
  EXPECT_EQ(tailProbability(5.001f, 1), 0.0f);
}

TEST(CutExponential, IsZeroFromMinusFifty) {
  EXPECT_EQ(cutExp(-50), 0.0f);
  EXPECT_EQ(cutExp(-49.5f), std::exp(-49.5f));
  EXPECT_EQ(cutExp(0), 1.0f);
}

TEST(ErfcApproximation, MatchesTheDepositionValues) {
  EXPECT_NEAR(erfcApproximation(0.5f), 0.479512, 1e-6);
  EXPECT_NEAR(erfcApproximation(1.0f), 0.157283, 1e-6);
}

// Every downwind distance in the tame range has its reach, kFarOutsideSpreads
// sigma-y, at most its bin's bound and a positive sigma-y where the bound is
// finite; the bounds of the classes' spreads lie within a few per cent of
// the reach, so that they settle most elements far outside; spreads that
// may be 0 or not a number have no finite bound.
TEST(LateralReachBounds, BoundTheReachOfEveryDistanceInTheirBin) {
  struct Case { float ay, by; bool finite; };
  const Case cases[] = {{0.46f, 0.9f, true}, {0.057f, 0.83f, true}, {1.7f, 0.62f, true}, {0.2f, -0.4f, true},
                        {0.3f, 0.0f, true},   {1e-38f, 0.5f, false}, {0.3f, NAN, false}, {0.0f, 0.9f, false}};
  std::mt19937 random(20261218);
  std::uniform_real_distribution<float> exponent(std::log10(kTameXMin), std::log10(kTameXMax));
  for (const Case& c : cases) {
    const std::vector<float> bounds = lateralReachBounds(c.ay, c.by);
    ASSERT_EQ(static_cast<int>(bounds.size()), kReachBins);
    double loosest = 1;
    for (int n = 0; n < 200000; ++n) {
      float x = std::pow(10.0f, exponent(random));
      if (n % 3 == 0) x = n % 2 ? kTameXMin : kTameXMax;
      if (n % 7 == 0) {  // a bin's last distance
        x = std::bit_cast<float>((((std::bit_cast<std::uint32_t>(x) >> kReachBinShift) + 1) << kReachBinShift) - 1);
        if (x > kTameXMax) continue;
      }
      const float bound = bounds[(std::bit_cast<std::uint32_t>(x) >> kReachBinShift) - kFirstReachBin];
      if (!c.finite) {
        EXPECT_EQ(bound, INFINITY) << "ay " << c.ay << " by " << c.by << " x " << x;
        continue;
      }
      const float sigmaY = c.ay * ownPow(x, c.by);
      const double reach = kFarOutsideSpreads * static_cast<double>(sigmaY);
      ASSERT_GT(sigmaY, 0.0f) << "ay " << c.ay << " by " << c.by << " x " << x;
      ASSERT_GE(static_cast<double>(bound), reach) << "ay " << c.ay << " by " << c.by << " x " << x;
      loosest = std::max(loosest, bound / reach);
    }
    if (c.finite) {
      EXPECT_LT(loosest, 1.04) << "ay " << c.ay << " by " << c.by;
    }
  }
}

// A link seen across the wind (alpha 60 degrees), class 4 spreads, an element
// 10 m long at the foot point and a receptor 20 m downwind of the line.
struct ElementFixture : ::testing::Test {
  PlumeHour hour;
  PlumeLink link;
  double p = 20;
  float z = 1.8f;

  ElementFixture() {
    hour.U = 1;
    hour.k = 4;
    hour.L = 1000;
    hour.ay = 0.45f;
    hour.by = 0.84f;
    link.q = 1726;
    link.w = 5;
    link.alpha = 1.0471975f;
    link.sinAlpha = static_cast<float>(std::sin(static_cast<double>(link.alpha)));
    link.cosAlpha = static_cast<float>(std::cos(static_cast<double>(link.alpha)));
    link.tanAlpha = static_cast<float>(std::tan(static_cast<double>(link.alpha)));
    link.az = 0.5f;
    link.bz = 0.85f;
    completePlumeLink(link);
  }
  ElementResult element(float e1, float e2) {
    return elementContribution(hour, link, makePlumeReceptor(hour, link, p, z, 1.0), e1, e2);
  }
};

TEST_F(ElementFixture, AnElementDownwindOfTheReceptorIsBehind) {
  EXPECT_EQ(element(0, 10).outcome, ElementOutcome::amount);
  p = -20;
  EXPECT_EQ(element(0, 10).outcome, ElementOutcome::behind);
}

TEST_F(ElementFixture, ReceptorLevelWithTheCentreTakesHalfTheElementAtHalfTheChord) {
  // p = 0 and centre 0: x = 0, so the element counts half, at x = chord / 2.
  // With a crosswind spread far narrower than the plateau the crosswind bands
  // give the whole strength, and source and receptor on the ground (class 5:
  // ground reflection only) give the vertical term 2, so the amount is
  // 0.399 / (U sigma-z) x qe x 2 with qe = q x chord / w halved and sigma-z
  // taken at chord / 2. Alpha 60 degrees is above atan(w / m) = 45 degrees,
  // so chord = w / sin(alpha).
  p = 0;
  z = 0;
  hour.k = 5;
  hour.ay = 0.001f;
  const ElementResult half = element(-5, 5);
  ASSERT_EQ(half.outcome, ElementOutcome::amount);
  const double chord = link.w / std::sin(static_cast<double>(link.alpha));
  const double sigmaZ = link.az * std::pow(chord / 2, static_cast<double>(link.bz));
  const double qe = link.q * chord / link.w;
  EXPECT_NEAR(half.amount, 0.399 / (hour.U * sigmaZ) * (qe / 2) * 2, 1e-5 * half.amount);
}

TEST_F(ElementFixture, StableClassesIgnoreTheMixingHeight) {
  hour.k = 5;
  hour.L = 20;
  const float low = element(0, 10).amount;
  hour.L = 5000;
  EXPECT_EQ(element(0, 10).amount, low);
}

TEST_F(ElementFixture, UnstableClassesReflectAtTheMixingHeightBelowTenKilometres) {
  hour.L = 10000;
  const float groundOnly = element(0, 10).amount;
  hour.k = 6;
  EXPECT_EQ(element(0, 10).amount, groundOnly);  // same vertical term as a stable class
  hour.k = 4;
  hour.L = 9;
  EXPECT_GT(element(0, 10).amount, groundOnly);
}

TEST_F(ElementFixture, AWellMixedLayerGoesAsOneOverTheMixingHeight) {
  // sigma-z about 6.3 m at x = 20 m: both heights give sigma-z / L above 1.6.
  hour.L = 1;
  const float a = element(0, 10).amount;
  hour.L = 2;
  const float b = element(0, 10).amount;
  EXPECT_NEAR(a / b, 2.0, 1e-5);
}

TEST_F(ElementFixture, DepositionDropsTheElementWhenItsArgumentPassesFive) {
  hour.v1 = 0.01f;
  EXPECT_EQ(element(0, 10).outcome, ElementOutcome::amount);
  z = 60;  // (hs + z) / (sigma-z * sqrt 2) is far above 5
  EXPECT_EQ(element(0, 10).outcome, ElementOutcome::dropped);
}

TEST_F(ElementFixture, DepositionLowersTheAmountAndSettlingMovesItDownward) {
  const float plain = element(0, 10).amount;
  hour.v1 = 0.01f;
  EXPECT_LT(element(0, 10).amount, plain);
  hour.v1 = 0;
  hour.VS = 0.02f;
  EXPECT_LT(element(0, 10).amount, plain);  // receptor above the source
  link.hs = 5;
  const float belowSource = element(0, 10).amount;
  hour.VS = 0;
  EXPECT_LT(element(0, 10).amount, belowSource);
}

// Wind along a fill section 10 m high and 10 m wide, class A at 1 m/s, with
// settling (and deposition): a receptor at the fill's edge, 9 m below the
// road, lies a fraction of a millimetre downwind of the upwind end of the
// element that starts at its foot point. There K is so small that the
// settling factor (receptor 1.0 m high), or the crosswind factor times it
// (2.5 m high), overflows; the plume has not reached down to the receptor
// and the element adds 0.
struct FillEdgeFixture : ::testing::Test {
  PlumeHour hour;
  PlumeLink link;

  FillEdgeFixture() {
    hour.U = 1;
    hour.k = 1;
    hour.L = 800;
    hour.ay = 0.45f;
    hour.by = 0.9f;
    hour.VS = 0.01f;
    hour.v1 = 0.005f;
    link.q = 1726;
    link.w = 5;
    link.H = 10;
    link.alpha = 0.00017f;
    link.sinAlpha = static_cast<float>(std::sin(static_cast<double>(link.alpha)));
    link.cosAlpha = static_cast<float>(std::cos(static_cast<double>(link.alpha)));
    link.tanAlpha = static_cast<float>(std::tan(static_cast<double>(link.alpha)));
    link.az = 0.636914f;
    link.bz = 0.897311f;
    completePlumeLink(link);
  }
  ElementResult element(float Z, float e1, float e2) {
    return elementContribution(hour, link, makePlumeReceptor(hour, link, 5.0, Z - link.H, 1.0), e1, e2);
  }
};

TEST_F(FillEdgeFixture, AnElementWhoseSettlingOverflowsAddsZero) {
  for (const float Z : {1.0f, 2.5f}) {
    for (const float v1 : {0.005f, 0.0f}) {
      hour.v1 = v1;
      const ElementResult result = element(Z, 0, -10);
      EXPECT_EQ(result.outcome, ElementOutcome::amount) << Z << " " << v1;
      EXPECT_EQ(result.amount, 0.0f) << Z << " " << v1;
    }
  }
}

// A pin, not a property: the bits these elements had before the overflow
// was guarded, kept so that the guard is seen to change no finite element.
TEST_F(FillEdgeFixture, FiniteSettlingElementsKeepTheirPinnedBits) {
  struct Case { float Z, v1, e1, e2, amount; };
  for (const Case c : {Case{1.0f, 0.005f, 0, 10, 0x1.21b0bep+4f}, Case{1.0f, 0, 10, 21, 0x1.7a5f5p+5f},
                       Case{2.5f, 0.005f, 0, 10, -0x1.56ae56p+7f}, Case{2.5f, 0.005f, 0, 2, 0x1.cde55cp-101f}}) {
    hour.v1 = c.v1;
    const ElementResult result = element(c.Z, c.e1, c.e2);
    EXPECT_EQ(result.outcome, ElementOutcome::amount) << c.Z << " " << c.e2;
    EXPECT_EQ(result.amount, c.amount) << c.Z << " " << c.e2;
  }
}
