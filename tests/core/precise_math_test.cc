// The sine, cosine, tangent, arc sine and arc cosine of a double against their exact
// values rounded to the nearest double (worked out to 90 digits). The first
// two arguments of each lie so near a halfway point between two doubles that
// a less careful evaluation (the C library's among them) rounds the wrong
// way; then the reduction by quarter turns, near pi/2, the ends of the arc
// cosine's range and the tiniest arguments.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "core/precise_math.h"

namespace {

struct Case {
  double (*f)(double);
  double x, expected;
};

TEST(PreciseMath, CorrectlyRounded) {
  const Case cases[] = {
      {preciseSin, 0x1.3ed4e6p-6, 0x1.3ecfbf3e31c47p-6},
      {preciseSin, 0x1.7a30eap-6, 0x1.7a28510bacfebp-6},
      {preciseSin, 0x1.8p-1, 0x1.5cffc16bf8f0dp-1},
      {preciseSin, 0x1.8p+0, 0x1.feb7a9b2c6d8bp-1},
      {preciseSin, 0x1.4p+1, 0x1.326af0dcfcab1p-1},
      {preciseSin, 0x1.9p+6, -0x1.03425b78c4db8p-1},
      {preciseSin, -0x1.8p+1, -0x1.210386db6d55bp-3},
      {preciseSin, 0x1.0p-300, 0x1.0p-300},
      {preciseCos, 0x1.ea245p-7, 0x1.fff15655cd1f5p-1},
      {preciseCos, 0x1.9dda5cp-6, 0x1.ffd62fed42e1dp-1},
      {preciseCos, 0x1.921fb6p+0, -0x1.777a5cf72ceccp-25},
      {preciseCos, 0x1.0p+1, -0x1.aa22657537205p-2},
      {preciseCos, 0x1.4p+3, -0x1.ad9ac890c6b1fp-1},
      {preciseCos, -0x1.8p-1, 0x1.769fec655211fp-1},
      {preciseTan, 0x1.0f60a4p-6, 0x1.0f66fea084b56p-6},
      {preciseTan, 0x1.40323ep-6, 0x1.403cadfbfe97fp-6},
      {preciseTan, 0x1.92150bc01a36ep+0, 0x1.80296e895972dp+12},
      {preciseTan, 0x1.921fb54442d18p-1, 0x1.fffffffffffffp-1},
      {preciseTan, 0x1.8p+1, -0x1.23ef71254b86fp-3},
      {preciseTan, -0x1.0p-2, -0x1.05785a43c4c56p-2},
      {preciseAsin, 0x1.a86aff60c6acp-6, 0x1.a877271a6caa8p-6},
      {preciseAsin, -0x1.3d753d7775a58p-3, -0x1.3ebe433c71365p-3},
      {preciseAsin, 0x1.e1aedbf254ffap-1, 0x1.3995fecbc6a01p+0},
      {preciseAsin, -0x1p+0, -0x1.921fb54442d18p+0},
      {preciseAsin, -0x1.8p-1, -0x1.b235315c680dcp-1},
      {preciseAsin, 0x1p-1000, 0x1p-1000},
      {preciseAcos, 0x1.d1f99508fbe9ap-1, 0x1.b581ec219a152p-2},
      {preciseAcos, 0x1.077b1c540e44ap-1, 0x1.07bdf50ae1241p+0},
      {preciseAcos, 0x0.0p+0, 0x1.921fb54442d18p+0},
      {preciseAcos, 0x1.0p+0, 0x0.0p+0},
      {preciseAcos, -0x1.0p+0, 0x1.921fb54442d18p+1},
      {preciseAcos, 0x1.0p-1, 0x1.0c152382d7366p+0},
      {preciseAcos, -0x1.3333333333333p-2, 0x1.e0200bbc96ad8p+0},
      {preciseAcos, 0x1.fffffffffffffp-1, 0x1.0p-26},
      {preciseAcos, 0x1.0p-60, 0x1.921fb54442d18p+0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.f(c.x), c.expected) << std::hexfloat << c.x;
}

TEST(PreciseMath, OutsideTheDomain) {
  const double inf = INFINITY, nan = NAN;
  for (const double x : {inf, -inf, nan}) {
    EXPECT_TRUE(std::isnan(preciseSin(x)));
    EXPECT_TRUE(std::isnan(preciseCos(x)));
    EXPECT_TRUE(std::isnan(preciseTan(x)));
  }
  for (const double x : {1 + 0x1p-52, -2.0, inf, nan}) {
    EXPECT_TRUE(std::isnan(preciseAsin(x))) << x;
    EXPECT_TRUE(std::isnan(preciseAcos(x))) << x;
  }
  EXPECT_EQ(std::signbit(preciseSin(-0.0)), true);
  EXPECT_EQ(std::signbit(preciseTan(-0.0)), true);
  EXPECT_EQ(std::signbit(preciseAsin(-0.0)), true);
}

}  // namespace

namespace {

// The quick forms against the precise ones: every 997th float angle across
// the first quadrant (make check-elementary-math takes every one the
// program forms), the ends of the quadrant, and beyond it, where they are
// the precise ones.
TEST(PreciseMath, QuickFormsGiveThePreciseOnesBits) {
  int differ = 0;
  double worstTan = 0;
  const auto check = [&](double x) {
    const auto same = [](float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); };
    const AngleTrigonometry quick = trigonometryToFloat(x);
    differ += !same(quick.sin, static_cast<float>(preciseSin(x)));
    differ += !same(quick.cos, static_cast<float>(preciseCos(x)));
    differ += !same(quick.tan, static_cast<float>(preciseTan(x)));
    if (x > 0 && x < 1.5707963267948966)
      worstTan = std::fmax(worstTan, std::fabs(quickTan(x) / preciseTan(x) - 1));
  };
  const float first = 0x1p-30f, last = 1.57079625f;
  for (std::uint32_t bits = std::bit_cast<std::uint32_t>(first); bits <= std::bit_cast<std::uint32_t>(last); bits += 997)
    check(std::bit_cast<float>(bits));
  for (const double x : {0.0, 0x1p-1074, 0.7853981633974483, 0.7853981633974484, 1.5707963267948966,
                         1.5707963267948968, -0.25, 2.0, -7.5, 1e300})
    check(x);
  EXPECT_EQ(differ, 0);
  EXPECT_LT(worstTan, 0x1p-48);
}

}  // namespace
