// The lane exponential, power, arc tangent and exact multiply-add on every
// instruction set compiled in, each against the reference digests' sample
// blocks, the power's special arguments and the processor's fused
// multiply-add; a set this processor cannot run is skipped by name.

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
  EXPECT_EQ(sampleBlocksThatDiffer(computeInLanes), std::vector<std::string>{});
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

TEST_P(LaneMath, ExactMulAddIsTheFusedOne) {
  const MulAddCases cases = mulAddCases(1000000);
  std::vector<double> out(cases.a.size());
  mulAddOverLanes(cases.a.data(), cases.b.data(), cases.c.data(), out.data(), out.size());
  int faults = 0;
  for (std::size_t i = 0; i < out.size() && faults < 10; ++i) {
    const double fused = std::fma(cases.a[i], cases.b[i], cases.c[i]);
    if (std::isnan(fused) ? !std::isnan(out[i]) : std::bit_cast<std::uint64_t>(fused) != std::bit_cast<std::uint64_t>(out[i])) {
      ADD_FAILURE() << std::hexfloat << cases.a[i] << " * " << cases.b[i] << " + " << cases.c[i] << ": " << out[i]
                    << ", fused " << fused;
      ++faults;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryInstructionSet, LaneMath, ::testing::ValuesIn(laneMathTargets()),
                         [](const ::testing::TestParamInfo<LaneMathTarget>& info) { return info.param.name; });

}  // namespace
