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
// The walk counts the ends short of a phase's near end among the first
// kFirstEnds, and among the others only when they may be.
constexpr int kFirstEnds = 16;

// Elements of one walk phase at most. With finite link ends and a width above
// 0 a phase ends within about 1000 elements (the ends overflow to infinity,
// which passes every link end, by then even for the narrowest width and the
// smallest growth ratio); only ends that are not a number could walk on.
constexpr int kMaxPhaseElements = 4096;
