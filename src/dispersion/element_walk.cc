#include "dispersion/element_walk.h"

#include <array>

#include "core/elementary_math.h"

const float* growthPowers(float g) {
  static const auto tables = [] {
    std::array<std::array<float, kTabledPowers>, kGrowthRatioCount> t{};
    for (int i = 0; i < kGrowthRatioCount; ++i) {
      // Read through volatile so that the compiler cannot fold the powers with
      // its own (differently rounded) arithmetic: the walk must see ownPow's bits.
      const volatile float ratio = kGrowthRatios[i];
      for (int n = 0; n < kTabledPowers; ++n) t[i][n] = ownPow(ratio, static_cast<float>(n));
    }
    return t;
  }();
  const int i = growthRatioIndex(g);
  return i < 0 ? nullptr : tables[i].data();
}

void buildLadder(ElementLadder& ladder, float W, float g) {
  ladder.W = W;
  ladder.g = g;
  const float* powers = growthPowers(g);
  ladder.ends[0] = 0;
  ladder.ends[1] = W;
  for (int k = 1; k + 1 < kLadderSize; ++k) {
    const float gk = powers ? powers[k] : ownPow(g, static_cast<float>(k));
    ladder.ends[k + 1] = ladder.ends[k] + W * gk;
  }
  ladder.ascending = true;
  for (int k = 0; k + 1 < kLadderSize; ++k) ladder.ascending &= ladder.ends[k] <= ladder.ends[k + 1];
}
