#pragma once

// The element ladder of the element walk and the walk's bounds. Shared with
// the lane kernels, which are compiled for wider instruction sets than the
// program's baseline, so it holds plain types only.

// The element lengths grow by one of four ratios, from the smallest angle
// between wind and link to the largest; a link keeps a ladder for each.
constexpr int kGrowthRatioCount = 4;
inline constexpr float kGrowthRatios[kGrowthRatioCount] = {1.1f, 1.5f, 2.0f, 4.0f};
// The ratio's place in kGrowthRatios, or -1 for any other value.
constexpr int growthRatioIndex(float g) {
  for (int i = 0; i < kGrowthRatioCount; ++i)
    if (g == kGrowthRatios[i]) return i;
  return -1;
}

// Element ends of a walk phase, measured from the foot point in the phase's
// sense: ends[0] = 0, ends[1] = W, ends[k + 1] = ends[k] + W * g^k, each step
// rounded exactly as the walk rounds it. The downwind phase uses the same
// ends negated, which rounding to nearest gives bit for bit.
constexpr int kLadderSize = 64;
struct ElementLadder {
  float W = 0, g = 1;
  float ends[kLadderSize] = {};
  bool ascending = false;  // each end at least the one before (none is not a number)
};

// The count of the ends 1 .. kLadderSize - 1 at most a phase's near end,
// from which the phase starts: none where the first end is beyond it or it
// is not a number. On an ascending ladder the ends at most the near end
// are the first ones, so the last of them is found by halving the ladder;
// otherwise every end is counted.
inline int endsShortOf(const ElementLadder& ladder, float nearEnd) {
  const float* ends = ladder.ends;
  if (!(ends[1] <= nearEnd)) return 0;
  int k = 0;
  if (ladder.ascending) {
    static_assert(kLadderSize == 64, "the halving below takes 64 ends");
    for (int step = kLadderSize / 2; step > 0; step /= 2) k += ends[k + step] <= nearEnd ? step : 0;
    return k;
  }
  for (int j = 1; j < kLadderSize; ++j) k += ends[j] <= nearEnd;
  return k;
}

// Elements of one walk phase at most. With finite link ends and a width above
// 0 a phase ends within about 1000 elements (the ends overflow to infinity,
// which passes every link end, by then even for the narrowest width and the
// smallest growth ratio); only ends that are not a number could walk on.
constexpr int kMaxPhaseElements = 4096;
