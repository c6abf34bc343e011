// The lane exponential, power and arc tangent on every instruction set
// compiled in, each against the reference digests' sample blocks, the
// power's special arguments and the arguments only fused multiply-adds
// round right; a set this processor cannot run is skipped by name.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "core/elementary_math.h"
#include "core/elementary_math_blocks.h"
#include "dispersion/lane_math_arrays.h"

namespace {

class LaneMath : public ::testing::TestWithParam<LaneMathTarget> {
 protected:
  void SetUp() override {
    if (!GetParam().runsHere) GTEST_SKIP() << GetParam().name << " not run: this processor lacks it";
    useLaneMathTarget(GetParam().target);
  }
  void TearDown() override { useLaneMathTarget(0); }
};

TEST_P(LaneMath, SampleBlocksMatchTheLibraryDigests) {
  EXPECT_EQ(sampleBlocksThatDiffer(computeInLanes, true), std::vector<std::string>{});
}

TEST_P(LaneMath, PowerOfSpecialArguments) {
  std::vector<float> x, y;
  for (const PowCase& c : specialPowCases()) {
    x.push_back(std::bit_cast<float>(c.x));
    y.push_back(std::bit_cast<float>(c.y));
  }
  std::vector<float> out(x.size());
  powOverLanes(x.data(), y.data(), out.data(), x.size());
  for (std::size_t i = 0; i < x.size(); ++i)
    EXPECT_EQ(std::bit_cast<std::uint32_t>(out[i]), specialPowCases()[i].expected)
        << std::hex << "x " << specialPowCases()[i].x << ", y " << specialPowCases()[i].y;
}

// One exponent for a whole vector, as the element kernels raise distances to
// a spread's exponent: the bits of ownPow whether every lane takes the plain
// path or some lane is special (0, negative, subnormal, infinite, not a
// number, or a power beyond the float range).
TEST_P(LaneMath, PowerOfOneExponentIsOwnPow) {
  std::vector<float> x;
  for (const PowCase& c : specialPowCases()) x.push_back(std::bit_cast<float>(c.x));
  for (float v = 1e-6f; v < 1e6f; v *= 1.37f) x.push_back(v);  // whole vectors of ordinary lanes
  for (const float v : {1e-40f, 3e38f, 1e-30f, 1e30f}) x.push_back(v);
  const float exponents[] = {0.2f, 0.83f, 0.07f, 0.5f, 1.5f, 3.0f, -2.0f, 0.0f, -0.0f, INFINITY, NAN, 1e-30f, 40.0f};
  std::vector<float> out(x.size());
  for (const float y : exponents) {
    powOfOneExponentOverLanes(x.data(), y, out.data(), x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
      ASSERT_EQ(std::bit_cast<std::uint32_t>(out[i]), std::bit_cast<std::uint32_t>(ownPow(x[i], y)))
          << std::hexfloat << "x " << x[i] << ", y " << y;
  }
}

// Arguments whose result computed with a multiply and an add in place of
// each fused multiply-add rounds to another float: an instruction set
// without fused multiply-adds must find them unsure and redo them. The
// exponential's two are the only such floats; the power's were found by a
// search over its exponents.
TEST_P(LaneMath, ResultsThatOnlyFusedMultiplyAddsGive) {
  std::vector<float> t;
  for (const std::uint32_t bits : {0x4202422fu, 0xc27c65d9u}) {
    for (int i = 0; i < 16; ++i) t.push_back(std::bit_cast<float>(bits));  // in every lane
    t.push_back(std::bit_cast<float>(bits + 1));
  }
  std::vector<float> out(t.size());
  expOverLanes(t.data(), out.data(), t.size());
  for (std::size_t i = 0; i < t.size(); ++i)
    EXPECT_EQ(std::bit_cast<std::uint32_t>(out[i]), std::bit_cast<std::uint32_t>(ownExp(t[i])))
        << std::hexfloat << "e^" << t[i];
}

INSTANTIATE_TEST_SUITE_P(EveryInstructionSet, LaneMath, ::testing::ValuesIn(laneMathTargets()),
                         [](const ::testing::TestParamInfo<LaneMathTarget>& info) { return info.param.name; });

}  // namespace
