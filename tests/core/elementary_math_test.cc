// The one-at-a-time exponential, power and arc tangent on a few whole blocks
// of the reference digests (the check of every block is make
// check-elementary-math), the power's special arguments, and the exact
// multiply-add against the processor's fused one.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "core/elementary_math.h"
#include "core/elementary_math_blocks.h"

namespace {

TEST(ElementaryMath, SampleBlocksMatchTheLibraryDigests) {
  EXPECT_EQ(sampleBlocksThatDiffer(computeOneAtATime), std::vector<std::string>{});
}

TEST(ElementaryMath, PowerOfSpecialArguments) {
  for (const PowCase& c : specialPowCases())
    EXPECT_EQ(std::bit_cast<std::uint32_t>(ownPow(std::bit_cast<float>(c.x), std::bit_cast<float>(c.y))), c.expected)
        << std::hex << "x " << c.x << ", y " << c.y;
}

// Both forms: the one the program takes on this processor, and the sums that
// stand in for the fused operation where the processor has none.
TEST(ElementaryMath, ExactMulAddIsTheFusedOne) {
  const MulAddCases cases = mulAddCases(1000000);
  for (const auto form : {exactMulAdd, exactMulAddBySums}) {
    int faults = 0;
    for (std::size_t i = 0; i < cases.a.size() && faults < 10; ++i) {
      const double a = cases.a[i], b = cases.b[i], c = cases.c[i];
      const double fused = std::fma(a, b, c), ours = form(a, b, c);
      if (std::isnan(fused) ? !std::isnan(ours)
                            : std::bit_cast<std::uint64_t>(fused) != std::bit_cast<std::uint64_t>(ours)) {
        ADD_FAILURE() << std::hexfloat << a << " * " << b << " + " << c << ": " << ours << ", fused " << fused;
        ++faults;
      }
    }
  }
}

}  // namespace
