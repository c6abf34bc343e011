#include "dispersion/element_walk.h"

#include <array>

#include "core/elementary_math.h"

const float* growthPowers(float g) {
  static const auto tables = [] {
    std::array<std::array<float, kTabledPowers>, 4> t{};
    // Read through volatile so that the compiler cannot fold the powers with
    // its own (differently rounded) arithmetic: the walk must see ownPow's bits.
    static volatile const float ratios[4] = {1.1f, 1.5f, 2.0f, 4.0f};
    for (int i = 0; i < 4; ++i)
      for (int n = 0; n < kTabledPowers; ++n) t[i][n] = ownPow(ratios[i], static_cast<float>(n));
    return t;
  }();
  if (g == 1.1f) return tables[0].data();
  if (g == 1.5f) return tables[1].data();
  if (g == 2.0f) return tables[2].data();
  if (g == 4.0f) return tables[3].data();
  return nullptr;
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
