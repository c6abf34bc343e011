// The receptors' element walks along a link across the lanes, a receptor's
// walk in each lane: walkElements with placeElement for its elements, in
// the same operations and order (included from lane_kernels.cc once per
// instruction set). The lanes step together, each through its own
// receptor's walk, and a lane whose walk has ended takes up the next
// receptor's.

#if defined(TARNWICK_WALK_LANES_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef TARNWICK_WALK_LANES_INL_H_
#undef TARNWICK_WALK_LANES_INL_H_
#else
#define TARNWICK_WALK_LANES_INL_H_
#endif

#include <cmath>

#include "core/limits.h"
#include "dispersion/element_lanes.h"
#include "dispersion/lane_basics-inl.h"

HWY_BEFORE_NAMESPACE();
namespace tarnwick {
namespace HWY_NAMESPACE {

// The ladder's ends at index k lane by lane (k taken modulo the ladder's
// size, so that lanes out of use read within it).
HWY_INLINE VW endsAt(const ElementLadder& ladder, VWI k) {
  return hn::GatherIndex(DW(), ladder.ends, hn::And(k, wsplat(kLadderSize - 1)));
}

// endsShortOf (element_ladder.h) lane by lane on an ascending ladder: the
// count of the ends 1 .. 63 at most the near end, which on such a ladder
// are the first ones (none where the first end is beyond it or it is not a
// number, as no comparison then holds). The ends 8, 16, ..., 56 give the
// block of eight that holds the last of them, and that block's ends the
// rest: fourteen comparisons that do not wait on one another, where
// halving the ladder would wait on six look-ups in turn. Where every lane
// lies in one block (most often the first), its ends are compared as they
// stand, without looking them up lane by lane.
HWY_INLINE VWI endsShortOfLanes(const ElementLadder& ladder, VW nearEnd) {
  static_assert(kLadderSize == 64, "the blocks below take 64 ends");
  const auto counted = [](MW atMost, int step) { return hn::IfThenElseZero(intMask(atMost), wsplat(step)); };
  VWI block = wsplat(0);
  for (int end = 8; end < kLadderSize; end += 8) block = hn::Add(block, counted(hn::Le(wsplat(ladder.ends[end]), nearEnd), 8));
  VWI k = block;
  const int first = hn::GetLane(block);
  if (hn::AllTrue(DWI(), hn::Eq(block, wsplat(first)))) {  // every lane in one block: its ends need no look-up
    for (int j = 1; j < 8; ++j) k = hn::Add(k, counted(hn::Le(wsplat(ladder.ends[first + j]), nearEnd), 1));
    return k;
  }
  for (int j = 1; j < 8; ++j)
    k = hn::Add(k, counted(hn::Le(hn::GatherIndex(DW(), ladder.ends, hn::Add(block, wsplat(j))), nearEnd), 1));
  return k;
}

// g^k lane by lane, a double vector's lanes at a time.
HWY_INLINE VW growthPowers(float g, VWI k) {
  const VW kf = hn::ConvertTo(DW(), k);
  const VF lower = powLanes(DF(), splat(g), lowerSingles(kf));
  return joinedSingles(lower, kWideSingles ? powLanes(DF(), splat(g), upperSingles(kf)) : lower);
}

// The far end of element k in sense dir, from its near end e1, lane by
// lane where wanted: the ladder's end k + 1 (nextEnd, looked up by the
// caller), or past the ladder's last end e1 + W dir g^k.
HWY_INLINE VW farEnd(const ElementLadder& ladder, MW wanted, VW dir, VWI k, VW e1, VW nextEnd) {
  const VW e2 = hn::Mul(dir, nextEnd);
  const MW beyondLadder = hn::And(wanted, maskOfInts(hn::Gt(hn::Add(k, wsplat(1)), wsplat(kLadderSize - 1))));
  if (!anyOf(beyondLadder)) return e2;
  const VW gk = growthPowers(ladder.g, k);
  return hn::IfThenElse(beyondLadder, hn::Add(e1, hn::Mul(hn::Mul(wsplat(ladder.W), dir), gk)), e2);
}

// What the walks have in common: the receptors in order (their link ends,
// p tan(alpha), and the first elements of their walks' phases, each with
// room for a vector's load past the last), and the elements placed and
// taken so far.
struct WalkReceptors {
  alignas(64) float uDn[kMaxReceptors + kMaxWideLanes];
  alignas(64) float uUp[kMaxReceptors + kMaxWideLanes];
  alignas(64) double pTan[kMaxReceptors + kMaxWideLanes];
  // The first phase's first element (its sense from uUp), and the downwind
  // phase's, for a walk that turns downwind.
  alignas(64) std::int32_t k[kMaxReceptors + kMaxWideLanes], kDown[kMaxReceptors + kMaxWideLanes];
  alignas(64) float e1[kMaxReceptors + kMaxWideLanes], e2[kMaxReceptors + kMaxWideLanes];
  alignas(64) float e1Down[kMaxReceptors + kMaxWideLanes], e2Down[kMaxReceptors + kMaxWideLanes];
};

HWY_INLINE VW senseOf(VW uUp) { return hn::IfThenElse(hn::Gt(uUp, wsplat(0.0f)), wsplat(1.0f), wsplat(-1.0f)); }

// Each receptor's link ends and the first elements of its phases.
HWY_INLINE void startReceptors(const ElementLadder& ladder, const ReceptorColumns& setups, int count,
                               WalkReceptors& r) {
  const DW dw;
  const int lanes = static_cast<int>(hn::Lanes(dw));
  for (int i = 0; i < count + lanes; ++i) {
    const bool receptor = i < count;
    r.uDn[i] = receptor ? setups.uDn[i] : 0.0f;
    r.uUp[i] = receptor ? setups.uUp[i] : 0.0f;
    r.pTan[i] = receptor ? setups.pTan[i] : 0.0;
    r.k[i] = r.kDown[i] = 0;
  }
  if (!ladder.ascending)
    for (int i = 0; i < count; ++i) {
      r.k[i] = endsShortOf(ladder, r.uUp[i] > 0 ? r.uDn[i] : -r.uUp[i]);
      r.kDown[i] = endsShortOf(ladder, -r.uUp[i]);
    }
  for (int i = 0; i < count; i += lanes) {
    const VW uUp = hn::Load(dw, r.uUp + i);
    const VW dir = senseOf(uUp);
    VWI k, kDown;
    if (ladder.ascending) {
      k = endsShortOfLanes(ladder, hn::IfThenElse(hn::Gt(uUp, wsplat(0.0f)), hn::Load(dw, r.uDn + i), hn::Neg(uUp)));
      kDown = endsShortOfLanes(ladder, hn::Neg(uUp));
      hn::Store(k, DWI(), r.k + i);
      hn::Store(kDown, DWI(), r.kDown + i);
    } else {
      k = hn::Load(DWI(), r.k + i);
      kDown = hn::Load(DWI(), r.kDown + i);
    }
    const VW e1 = hn::IfThenElse(maskOfInts(hn::Eq(k, wsplat(0))), wsplat(0.0f), hn::Mul(dir, endsAt(ladder, k)));
    const VW e1Down = hn::IfThenElse(maskOfInts(hn::Eq(kDown, wsplat(0))), wsplat(0.0f),
                                     hn::Mul(wsplat(-1.0f), endsAt(ladder, kDown)));
    const MW all = hn::FirstN(dw, hn::Lanes(dw));
    hn::Store(e1, dw, r.e1 + i);
    hn::Store(farEnd(ladder, all, dir, k, e1, endsAt(ladder, hn::Add(k, wsplat(1)))), dw, r.e2 + i);
    hn::Store(e1Down, dw, r.e1Down + i);
    hn::Store(farEnd(ladder, all, wsplat(-1.0f), kDown, e1Down, endsAt(ladder, hn::Add(kDown, wsplat(1)))), dw,
              r.e2Down + i);
  }
}

// For each lane, how many lanes before it are idle (bit i of idle for lane
// i), for up to eight lanes: the rank among the idle lanes of an idle one.
struct IdleRanks {
  alignas(32) std::int32_t rank[256][8];
  constexpr IdleRanks() : rank() {
    for (int bits = 0; bits < 256; ++bits)
      for (int lane = 0, before = 0; lane < 8; ++lane) {
        rank[bits][lane] = before;
        before += (bits >> lane) & 1;
      }
  }
};
constexpr IdleRanks kIdleRanks;

// Each idle lane's rank among the idle lanes (the others' is of no use).
HWY_INLINE VWI idleRanks(MW idle) {
  const DW dw;
  const DWI di;
  const int lanes = static_cast<int>(hn::Lanes(dw));
  if (lanes <= 8) {
    std::uint8_t bits[8] = {};
    hn::StoreMaskBits(dw, idle, bits);
    return hn::LoadU(di, kIdleRanks.rank[bits[0]]);
  }
#if HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL
  if (lanes == 16) {  // two halves of eight, the upper after the lower's idle lanes
    std::uint8_t bits[8] = {};
    hn::StoreMaskBits(dw, idle, bits);
    const hn::Half<DWI> dh;
    const auto lower = hn::LoadU(dh, kIdleRanks.rank[bits[0]]);
    const auto before = hn::Set(dh, kIdleRanks.rank[bits[0]][7] + (bits[0] >> 7));
    return hn::Combine(di, hn::Add(hn::LoadU(dh, kIdleRanks.rank[bits[1]]), before), lower);
  }
#endif
  alignas(64) std::int32_t ranks[kMaxWideLanes], flags[kMaxWideLanes];
  hn::Store(hn::BitCast(di, hn::VecFromMask(dw, idle)), di, flags);
  for (int i = 0, before = 0; i < lanes; ++i) {
    ranks[i] = before;
    before += flags[i] != 0;
  }
  return hn::Load(di, ranks);
}

// The values from[0], from[1], ... in the lanes of the given ranks: lane i
// takes from[rank i].
HWY_INLINE VW takenInRank(const float* from, VWI rank) {
  const DW dw;
  return hn::TableLookupLanes(hn::LoadU(dw, from), hn::IndicesFromVec(dw, rank));
}
HWY_INLINE VWI takenInRank(const std::int32_t* from, VWI rank) {
  const DWI di;
  return hn::TableLookupLanes(hn::LoadU(di, from), hn::IndicesFromVec(di, rank));
}

// For a float m, m > limit exactly when m > atMost(limit), the largest
// float at most limit (or limit itself where it is infinite or not a
// number), and m < limit exactly when m < atLeast(limit): the comparisons
// with the double limit made in single precision.
HWY_INLINE float atMost(double limit) {
  const float f = static_cast<float>(limit);
  return static_cast<double>(f) > limit ? std::nextafter(f, -__builtin_inff()) : f;
}
HWY_INLINE float atLeast(double limit) {
  const float f = static_cast<float>(limit);
  return static_cast<double>(f) < limit ? std::nextafter(f, __builtin_inff()) : f;
}

// What the walks in every vector share: the link, its ladder and
// receptors, the next receptor to take up, and the elements placed and
// taken so far.
struct WalkShared {
  const PlumeLink& link;
  const ElementLadder& ladder;
  const WalkReceptors& r;
  int count;
  PlacedBuffer& placed;
  bool* capped;
  float aboveAlpha, belowAlpha;
  int nextReceptor = 0, placedCount = 0;
  long long taken = 0;
};

// One step of the walks in one vector's lanes. Each lane's walk: whose
// receptor, its link ends and p tan(alpha) (in the lower and upper lanes'
// doubles), the element between e1 and e2, element k of the phase in sense
// dir and the phaseTaken-th of it; a walk that turns downwind takes where
// that phase starts from its receptor's. False once every lane is idle and
// no receptor is left to take up.
HWY_INLINE bool stepWalks(WalkShared& w, MW& active, MW& turning, VWI& receptor, VWI& k, VWI& phaseTaken, VW& uDn,
                          VW& uUp, VW& dir, VW& e1, VW& e2, VD& pTanLower, VD& pTanUpper) {
  const DW dw;
  const DWI di;
  // The lanes whose walks have ended take up the next receptors' walks,
  // and the lanes whose walks turn downwind start the downwind phase.
  const MW idle = hn::Not(active);
  if (anyOf(idle) && w.nextReceptor < w.count) {
    // The idle lanes take up the next receptors in lane order.
    const VWI rank = idleRanks(idle);
    receptor = hn::IfThenElse(intMask(idle), hn::Add(rank, wsplat(w.nextReceptor)), receptor);
    const MW taking = hn::And(idle, maskOfInts(hn::Lt(receptor, wsplat(w.count))));
    const hn::Mask<DWI> takingI = intMask(taking);
    const int at = w.nextReceptor;
    uDn = hn::IfThenElse(taking, takenInRank(w.r.uDn + at, rank), uDn);
    uUp = hn::IfThenElse(taking, takenInRank(w.r.uUp + at, rank), uUp);
    pTanLower = hn::IfThenElse(doubleMask(lowerSingleMask(taking)), gatherDoubles(w.r.pTan, lowerInts(receptor)), pTanLower);
    if (kWideSingles)
      pTanUpper = hn::IfThenElse(doubleMask(upperSingleMask(taking)), gatherDoubles(w.r.pTan, upperInts(receptor)), pTanUpper);
    k = hn::IfThenElse(takingI, takenInRank(w.r.k + at, rank), k);
    e1 = hn::IfThenElse(taking, takenInRank(w.r.e1 + at, rank), e1);
    e2 = hn::IfThenElse(taking, takenInRank(w.r.e2 + at, rank), e2);
    dir = hn::IfThenElse(taking, senseOf(uUp), dir);
    phaseTaken = hn::IfThenElse(takingI, wsplat(0), phaseTaken);
    w.nextReceptor += countOf(taking);
    active = hn::Or(active, taking);
  }
  if (anyOf(turning)) {
    const hn::Mask<DWI> turningI = intMask(turning);
    const VWI turned = hn::IfThenElse(turningI, receptor, wsplat(0));
    dir = hn::IfThenElse(turning, wsplat(-1.0f), dir);
    k = hn::IfThenElse(turningI, hn::GatherIndex(di, w.r.kDown, turned), k);
    e1 = hn::IfThenElse(turning, hn::GatherIndex(dw, w.r.e1Down, turned), e1);
    e2 = hn::IfThenElse(turning, hn::GatherIndex(dw, w.r.e2Down, turned), e2);
    phaseTaken = hn::IfThenElse(turningI, wsplat(0), phaseTaken);
    turning = noLanes();
  }
  // A walk that reaches the cap ends, its receptor's sum not a number.
  const MW atCap = hn::And(active, maskOfInts(hn::Eq(phaseTaken, wsplat(kMaxPhaseElements))));
  if (anyOf(atCap)) {
    alignas(64) std::int32_t index[kMaxWideLanes], flags[kMaxWideLanes];
    hn::Store(receptor, di, index);
    hn::Store(hn::BitCast(di, hn::VecFromMask(dw, atCap)), di, flags);
    for (size_t i = 0; i < hn::Lanes(dw); ++i)
      if (flags[i] != 0) w.capped[index[i]] = true;
    active = hn::AndNot(atCap, active);
  }
  if (!anyOf(active)) return w.nextReceptor < w.count;

  // The far end of each lane's next element, looked up before the step
  // decides whether the lane steps on, so that the look-up need not wait.
  const VW endAfterNext = endsAt(w.ladder, hn::Add(k, wsplat(2)));

  // Upwind: skipped when entirely beyond the downwind end; clipped to the
  // link, and the phase's last, when it reaches the upwind end.
  const MW upwind = hn::And(active, hn::Gt(dir, wsplat(0.0f)));
  const MW skipUp = hn::And(hn::Ge(uDn, e1), hn::Ge(uDn, e2));
  const MW clipUp = hn::AndNot(hn::And(hn::Gt(e1, uDn), hn::Lt(e2, uUp)), hn::AndNot(skipUp, upwind));
  VW n1 = hn::IfThenElse(clipUp, greaterOf(uDn, e1), e1);
  const MW phaseEnds = hn::And(clipUp, hn::Ge(e2, uUp));
  VW n2 = hn::IfThenElse(clipUp, lesserOf(e2, uUp), e2);
  // Downwind: skipped when entirely beyond the upwind end; clipped, and
  // the walk's last, when it reaches the downwind end.
  const MW downwind = hn::AndNot(upwind, active);
  const MW skipDown = hn::And(hn::Ge(n1, uUp), hn::Ge(n2, uUp));
  const MW clipDown = hn::AndNot(hn::And(hn::Lt(n1, uUp), hn::Gt(n2, uDn)), hn::AndNot(skipDown, downwind));
  n1 = hn::IfThenElse(clipDown, lesserOf(uUp, n1), n1);
  const MW lastElement = hn::And(clipDown, hn::Le(n2, uDn));
  n2 = hn::IfThenElse(clipDown, greaterOf(n2, uDn), n2);
  const VW stepDir = hn::IfThenElse(phaseEnds, wsplat(-1.0f), dir);
  const MW evaluated = hn::Or(hn::AndNot(skipUp, upwind), hn::AndNot(skipDown, downwind));
  w.taken += countOf(evaluated);

  // placeElement
  const VW m = hn::Mul(hn::Abs(hn::Sub(n2, n1)), wsplat(0.5f));
  const VW c = hn::Mul(hn::Add(n1, n2), wsplat(0.5f));
  const MW above = hn::Gt(m, wsplat(w.aboveAlpha)), below = hn::Lt(m, wsplat(w.belowAlpha));
  MW atLeast = above;  // alpha >= beta
  const MW near = hn::AndNot(hn::Or(above, below), evaluated);
  if (anyOf(near)) {
    // alpha is a float, so comparing it with the float beta in double
    // precision is comparing them in single.
    const VW beta = atanLanes(dw, hn::Div(wsplat(w.link.w), m));
    atLeast = hn::Or(atLeast, hn::And(near, hn::Ge(wsplat(w.link.alpha), beta)));
  }
  const VW chord = hn::IfThenElse(atLeast, wsplat(w.link.wOverSin), hn::Div(m, wsplat(w.link.cosAlpha)));
  const VD cosAlphaD = splat(w.link.cosAlphaD);
  const VF xLower = narrow(hn::Mul(hn::Add(widen(lowerSingles(c)), pTanLower), cosAlphaD));
  const VW x = joinedSingles(
      xLower, kWideSingles ? narrow(hn::Mul(hn::Add(widen(upperSingles(c)), pTanUpper), cosAlphaD)) : xLower);
  const MW behind = hn::Le(x, hn::Neg(chord));

  if (w.placedCount + kMaxWideLanes > w.placed.capacity) w.placed.grow(w.placed, w.placedCount + kMaxWideLanes);
  const MW placing = hn::AndNot(behind, evaluated);
  const PlacedElements& to = w.placed.elements;
  appendKept<DW>(to.m, w.placedCount, placing, m);
  appendKept<DW>(to.c, w.placedCount, placing, c);
  appendKept<DW>(to.chord, w.placedCount, placing, chord);
  appendKept<DW>(to.x, w.placedCount, placing, x);
  w.placedCount += appendKept<DWI>(to.receptor, w.placedCount, placing, receptor);
  // A downwind element behind the receptor ends the walk, as does the
  // walk's last element; the upwind phase's last ends the walk where the
  // link does not reach downwind, and starts the downwind phase elsewhere.
  const MW ends = hn::Or(hn::And(behind, hn::Lt(stepDir, wsplat(0.0f))), hn::AndNot(behind, lastElement));
  active = hn::AndNot(hn::And(evaluated, ends), active);
  const MW phaseEnded = hn::And(active, phaseEnds);
  active = hn::AndNot(hn::And(phaseEnded, hn::Ge(uDn, wsplat(0.0f))), active);
  turning = hn::And(active, phaseEnds);
  const MW stepping = hn::AndNot(phaseEnds, active);
  const hn::Mask<DWI> steppingI = intMask(stepping);
  // Only the last element of a phase is clipped, so n2 is still the unclipped end.
  k = hn::IfThenElse(steppingI, hn::Add(k, wsplat(1)), k);
  e1 = hn::IfThenElse(stepping, n2, n1);
  e2 = hn::IfThenElse(stepping, farEnd(w.ladder, stepping, stepDir, k, n2, endAfterNext), n2);
  dir = stepDir;
  phaseTaken = hn::IfThenElse(steppingI, hn::Add(phaseTaken, wsplat(1)), phaseTaken);
  return true;
}

// WalkLanes (element_lanes.h). Two vectors of walks step in turn: a step
// waits on the one before it in the same lanes, and the other vector's
// step fills that wait.
int walkLanes(const PlumeLink& link, const ElementLadder& ladder, const ReceptorColumns& setups, int count,
              PlacedBuffer& placed, bool* capped, long long& taken) {
  WalkReceptors r;
  startReceptors(ladder, setups, count, r);
  for (int i = 0; i < count; ++i) capped[i] = false;
  WalkShared w{link, ladder, r, count, placed, capped, atMost(link.mAlphaAbove), atLeast(link.mAlphaBelow)};
  MW activeA = noLanes(), turningA = activeA, activeB = activeA, turningB = activeA;
  VWI receptorA = wsplat(0), kA = receptorA, phaseTakenA = receptorA, receptorB = receptorA, kB = receptorA,
      phaseTakenB = receptorA;
  VW uDnA = wsplat(0.0f), uUpA = uDnA, dirA = uDnA, e1A = uDnA, e2A = uDnA;
  VW uDnB = uDnA, uUpB = uDnA, dirB = uDnA, e1B = uDnA, e2B = uDnA;
  VD pTanLowerA = splat(0.0), pTanUpperA = pTanLowerA, pTanLowerB = pTanLowerA, pTanUpperB = pTanLowerA;
  for (bool a = true, b = true; a || b;) {
    if (a) a = stepWalks(w, activeA, turningA, receptorA, kA, phaseTakenA, uDnA, uUpA, dirA, e1A, e2A, pTanLowerA, pTanUpperA);
    if (b) b = stepWalks(w, activeB, turningB, receptorB, kB, phaseTakenB, uDnB, uUpB, dirB, e1B, e2B, pTanLowerB, pTanUpperB);
  }
  taken += w.taken;
  return w.placedCount;
}

}  // namespace HWY_NAMESPACE
}  // namespace tarnwick
HWY_AFTER_NAMESPACE();

#endif  // TARNWICK_WALK_LANES_INL_H_
