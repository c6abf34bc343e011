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
HWY_INLINE VF endsAt(const ElementLadder& ladder, VI k) {
  return hn::GatherIndex(DF(), ladder.ends, hn::And(k, splat(kLadderSize - 1)));
}

// endsShortOf (element_ladder.h) lane by lane on an ascending ladder: the
// last end at most the near end, found by halving the ladder in every lane
// at once (0 where the first end is beyond it or it is not a number, as no
// comparison then holds).
HWY_INLINE VI endsShortOfLanes(const ElementLadder& ladder, VF nearEnd) {
  VI k = splat(0);
  for (int step = kLadderSize / 2; step > 0; step /= 2) {
    const VI further = hn::Add(k, splat(step));
    k = hn::IfThenElse(hn::RebindMask(DI(), hn::Le(hn::GatherIndex(DF(), ladder.ends, further), nearEnd)), further, k);
  }
  return k;
}

// The far end of element k in sense dir, from its near end e1, lane by
// lane where wanted: the ladder's end k + 1, or past the ladder's last end
// e1 + W dir g^k.
HWY_INLINE VF farEnd(const ElementLadder& ladder, MF wanted, VF dir, VI k, VF e1) {
  const VF e2 = hn::Mul(dir, endsAt(ladder, hn::Add(k, splat(1))));
  const MF beyondLadder = hn::And(wanted, floatMaskOfInts(hn::Gt(hn::Add(k, splat(1)), splat(kLadderSize - 1))));
  if (!anyLane(beyondLadder)) return e2;
  const VF gk = powLanes(DF(), splat(ladder.g), hn::ConvertTo(DF(), k));
  return hn::IfThenElse(beyondLadder, hn::Add(e1, hn::Mul(hn::Mul(splat(ladder.W), dir), gk)), e2);
}

// What the walks have in common: the receptors in order (their link ends,
// p tan(alpha), and the first elements of their walks' phases, each with
// room for a vector's load past the last), and the elements placed and
// taken so far.
struct WalkReceptors {
  alignas(64) float uDn[kMaxReceptors + kMaxLanes];
  alignas(64) float uUp[kMaxReceptors + kMaxLanes];
  alignas(64) double pTan[kMaxReceptors + kMaxLanes];
  // The first phase's first element (its sense from uUp), and the downwind
  // phase's, for a walk that turns downwind.
  alignas(64) std::int32_t k[kMaxReceptors + kMaxLanes], kDown[kMaxReceptors + kMaxLanes];
  alignas(64) float e1[kMaxReceptors + kMaxLanes], e2[kMaxReceptors + kMaxLanes];
  alignas(64) float e1Down[kMaxReceptors + kMaxLanes], e2Down[kMaxReceptors + kMaxLanes];
};

HWY_INLINE VF senseOf(VF uUp) { return hn::IfThenElse(hn::Gt(uUp, splat(0.0f)), splat(1.0f), splat(-1.0f)); }

// Each receptor's link ends and the first elements of its phases.
HWY_INLINE void startReceptors(const ElementLadder& ladder, const ReceptorSetup* setups, int count,
                               WalkReceptors& r) {
  const DF df;
  const int lanes = static_cast<int>(hn::Lanes(df));
  for (int i = 0; i < count + lanes; ++i) {
    const bool receptor = i < count;
    r.uDn[i] = receptor ? setups[i].uDn : 0.0f;
    r.uUp[i] = receptor ? setups[i].uUp : 0.0f;
    r.pTan[i] = receptor ? setups[i].plume.pTan : 0.0;
    r.k[i] = r.kDown[i] = 0;
  }
  if (!ladder.ascending)
    for (int i = 0; i < count; ++i) {
      r.k[i] = endsShortOf(ladder, r.uUp[i] > 0 ? r.uDn[i] : -r.uUp[i]);
      r.kDown[i] = endsShortOf(ladder, -r.uUp[i]);
    }
  for (int i = 0; i < count; i += lanes) {
    const VF uUp = hn::Load(df, r.uUp + i);
    const VF dir = senseOf(uUp);
    VI k, kDown;
    if (ladder.ascending) {
      k = endsShortOfLanes(ladder, hn::IfThenElse(hn::Gt(uUp, splat(0.0f)), hn::Load(df, r.uDn + i), hn::Neg(uUp)));
      kDown = endsShortOfLanes(ladder, hn::Neg(uUp));
      hn::Store(k, DI(), r.k + i);
      hn::Store(kDown, DI(), r.kDown + i);
    } else {
      k = hn::Load(DI(), r.k + i);
      kDown = hn::Load(DI(), r.kDown + i);
    }
    const VF e1 = hn::IfThenElse(floatMaskOfInts(hn::Eq(k, splat(0))), splat(0.0f), hn::Mul(dir, endsAt(ladder, k)));
    const VF e1Down = hn::IfThenElse(floatMaskOfInts(hn::Eq(kDown, splat(0))), splat(0.0f),
                                     hn::Mul(splat(-1.0f), endsAt(ladder, kDown)));
    const MF all = hn::FirstN(df, hn::Lanes(df));
    hn::Store(e1, df, r.e1 + i);
    hn::Store(farEnd(ladder, all, dir, k, e1), df, r.e2 + i);
    hn::Store(e1Down, df, r.e1Down + i);
    hn::Store(farEnd(ladder, all, splat(-1.0f), kDown, e1Down), df, r.e2Down + i);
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
HWY_INLINE VI idleRanks(MF idle) {
  const DF df;
  const DI di;
  const int lanes = static_cast<int>(hn::Lanes(df));
  if (lanes <= 8) {
    std::uint8_t bits[8] = {};
    hn::StoreMaskBits(df, idle, bits);
    return hn::LoadU(di, kIdleRanks.rank[bits[0]]);
  }
  alignas(64) std::int32_t ranks[kMaxLanes], flags[kMaxLanes];
  hn::Store(laneFlags(idle), di, flags);
  for (int i = 0, before = 0; i < lanes; ++i) {
    ranks[i] = before;
    before += flags[i] != 0;
  }
  return hn::Load(di, ranks);
}

// The values from[0], from[1], ... in the lanes of the given ranks: lane i
// takes from[rank i].
HWY_INLINE VF takenInRank(const float* from, VI rank) {
  const DF df;
  return hn::TableLookupLanes(hn::LoadU(df, from), hn::IndicesFromVec(df, rank));
}
HWY_INLINE VI takenInRank(const std::int32_t* from, VI rank) {
  const DI di;
  return hn::TableLookupLanes(hn::LoadU(di, from), hn::IndicesFromVec(di, rank));
}
HWY_INLINE VD takenInRank(const double* from, VI rank) {
  const DD dd;
  return hn::TableLookupLanes(hn::LoadU(dd, from), hn::IndicesFromVec(dd, hn::PromoteTo(DI64(), rank)));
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

// WalkLanes (element_lanes.h).
int walkLanes(const PlumeLink& link, const ElementLadder& ladder, const ReceptorSetup* setups, int count,
              PlacedBuffer& placed, bool* capped, long long& taken) {
  const DF df;
  WalkReceptors r;
  startReceptors(ladder, setups, count, r);
  for (int i = 0; i < count; ++i) capped[i] = false;
  int nextReceptor = 0, placedCount = 0;
  long long takenHere = 0;
  const VF aboveAlpha = splat(atMost(link.mAlphaAbove)), belowAlpha = splat(atLeast(link.mAlphaBelow));

  // Each lane's walk: whose receptor, its link ends and p tan(alpha), the
  // element between e1 and e2, element k of the phase in sense dir and the
  // phaseTaken-th of it; a walk that turns downwind takes where that phase
  // starts from its receptor's.
  MF active = hn::FirstN(df, 0), turning = active;
  VI receptor = splat(0), k = splat(0), phaseTaken = splat(0);
  VF uDn = splat(0.0f), uUp = uDn, dir = uDn, e1 = uDn, e2 = uDn;
  VD pTan = splat(0.0);
  for (;;) {
    // The lanes whose walks have ended take up the next receptors' walks,
    // and the lanes whose walks turn downwind start the downwind phase.
    const MF idle = hn::Not(active);
    if (anyLane(idle) && nextReceptor < count) {
      // The idle lanes take up the next receptors in lane order.
      const VI rank = idleRanks(idle);
      const hn::Mask<DI> idleI = hn::RebindMask(DI(), idle);
      receptor = hn::IfThenElse(idleI, hn::Add(rank, splat(nextReceptor)), receptor);
      const MF taking = hn::And(idle, floatMaskOfInts(hn::Lt(receptor, splat(count))));
      const hn::Mask<DI> takingI = hn::RebindMask(DI(), taking);
      const int at = nextReceptor;
      uDn = hn::IfThenElse(taking, takenInRank(r.uDn + at, rank), uDn);
      uUp = hn::IfThenElse(taking, takenInRank(r.uUp + at, rank), uUp);
      pTan = hn::IfThenElse(doubleMask(taking), takenInRank(r.pTan + at, rank), pTan);
      k = hn::IfThenElse(takingI, takenInRank(r.k + at, rank), k);
      e1 = hn::IfThenElse(taking, takenInRank(r.e1 + at, rank), e1);
      e2 = hn::IfThenElse(taking, takenInRank(r.e2 + at, rank), e2);
      dir = hn::IfThenElse(taking, senseOf(uUp), dir);
      phaseTaken = hn::IfThenElse(takingI, splat(0), phaseTaken);
      nextReceptor += laneCount(taking);
      active = hn::Or(active, taking);
    }
    if (anyLane(turning)) {
      const hn::Mask<DI> turningI = hn::RebindMask(DI(), turning);
      const VI turned = hn::IfThenElse(turningI, receptor, splat(0));
      dir = hn::IfThenElse(turning, splat(-1.0f), dir);
      k = hn::IfThenElse(turningI, hn::GatherIndex(DI(), r.kDown, turned), k);
      e1 = hn::IfThenElse(turning, hn::GatherIndex(df, r.e1Down, turned), e1);
      e2 = hn::IfThenElse(turning, hn::GatherIndex(df, r.e2Down, turned), e2);
      phaseTaken = hn::IfThenElse(turningI, splat(0), phaseTaken);
      turning = hn::FirstN(df, 0);
    }
    // A walk that reaches the cap ends, its receptor's sum not a number.
    const MF atCap = hn::And(active, floatMaskOfInts(hn::Eq(phaseTaken, splat(kMaxPhaseElements))));
    if (anyLane(atCap)) {
      alignas(64) std::int32_t index[kMaxLanes], flags[kMaxLanes];
      hn::Store(receptor, DI(), index);
      hn::Store(laneFlags(atCap), DI(), flags);
      for (size_t i = 0; i < hn::Lanes(df); ++i)
        if (flags[i] != 0) capped[index[i]] = true;
      active = hn::AndNot(atCap, active);
    }
    if (!anyLane(active)) {
      if (nextReceptor < count) continue;
      break;
    }

    // Upwind: skipped when entirely beyond the downwind end; clipped to the
    // link, and the phase's last, when it reaches the upwind end.
    const MF upwind = hn::And(active, hn::Gt(dir, splat(0.0f)));
    const MF skipUp = hn::And(hn::Ge(uDn, e1), hn::Ge(uDn, e2));
    const MF clipUp = hn::AndNot(hn::And(hn::Gt(e1, uDn), hn::Lt(e2, uUp)), hn::AndNot(skipUp, upwind));
    VF n1 = hn::IfThenElse(clipUp, greaterOf(uDn, e1), e1);
    const MF phaseEnds = hn::And(clipUp, hn::Ge(e2, uUp));
    VF n2 = hn::IfThenElse(clipUp, lesserOf(e2, uUp), e2);
    // Downwind: skipped when entirely beyond the upwind end; clipped, and
    // the walk's last, when it reaches the downwind end.
    const MF downwind = hn::AndNot(upwind, active);
    const MF skipDown = hn::And(hn::Ge(n1, uUp), hn::Ge(n2, uUp));
    const MF clipDown = hn::AndNot(hn::And(hn::Lt(n1, uUp), hn::Gt(n2, uDn)), hn::AndNot(skipDown, downwind));
    n1 = hn::IfThenElse(clipDown, lesserOf(uUp, n1), n1);
    const MF lastElement = hn::And(clipDown, hn::Le(n2, uDn));
    n2 = hn::IfThenElse(clipDown, greaterOf(n2, uDn), n2);
    const VF stepDir = hn::IfThenElse(phaseEnds, splat(-1.0f), dir);
    const MF evaluated = hn::Or(hn::AndNot(skipUp, upwind), hn::AndNot(skipDown, downwind));
    takenHere += laneCount(evaluated);

    // placeElement
    const VF m = hn::Mul(hn::Abs(hn::Sub(n2, n1)), splat(0.5f));
    const VF c = hn::Mul(hn::Add(n1, n2), splat(0.5f));
    const MF above = hn::Gt(m, aboveAlpha), below = hn::Lt(m, belowAlpha);
    MF atLeast = above;  // alpha >= beta
    const MF near = hn::AndNot(hn::Or(above, below), evaluated);
    if (anyLane(near)) {
      const VD beta = widen(atanLanes(df, hn::Div(splat(link.w), m)));
      atLeast = hn::Or(atLeast, hn::And(near, floatMask(hn::Ge(splat(link.alphaD), beta))));
    }
    const VF chord = hn::IfThenElse(atLeast, splat(link.wOverSin), hn::Div(m, splat(link.cosAlpha)));
    const VF x = narrow(hn::Mul(hn::Add(widen(c), pTan), splat(link.cosAlphaD)));
    const MF behind = hn::Le(x, hn::Neg(chord));

    if (placedCount + kMaxLanes > placed.capacity) placed.grow(placed, placedCount + kMaxLanes);
    const MF placing = hn::AndNot(behind, evaluated);
    const PlacedElements& to = placed.elements;
    appendKept(to.m, placedCount, placing, m);
    appendKept(to.c, placedCount, placing, c);
    appendKept(to.chord, placedCount, placing, chord);
    appendKept(to.x, placedCount, placing, x);
    placedCount += appendKept(to.receptor, placedCount, placing, receptor);
    // A downwind element behind the receptor ends the walk, as does the
    // walk's last element; the upwind phase's last ends the walk where the
    // link does not reach downwind, and starts the downwind phase elsewhere.
    const MF ends = hn::Or(hn::And(behind, hn::Lt(stepDir, splat(0.0f))), hn::AndNot(behind, lastElement));
    active = hn::AndNot(hn::And(evaluated, ends), active);
    const MF phaseEnded = hn::And(active, phaseEnds);
    active = hn::AndNot(hn::And(phaseEnded, hn::Ge(uDn, splat(0.0f))), active);
    turning = hn::And(active, phaseEnds);
    const MF stepping = hn::AndNot(phaseEnds, active);
    const hn::Mask<DI> steppingI = hn::RebindMask(DI(), stepping);
    // Only the last element of a phase is clipped, so n2 is still the unclipped end.
    k = hn::IfThenElse(steppingI, hn::Add(k, splat(1)), k);
    e1 = hn::IfThenElse(stepping, n2, n1);
    e2 = hn::IfThenElse(stepping, farEnd(ladder, stepping, stepDir, k, n2), n2);
    dir = stepDir;
    phaseTaken = hn::IfThenElse(steppingI, hn::Add(phaseTaken, splat(1)), phaseTaken);
  }
  taken += takenHere;
  return placedCount;
}

}  // namespace HWY_NAMESPACE
}  // namespace tarnwick
HWY_AFTER_NAMESPACE();

#endif  // TARNWICK_WALK_LANES_INL_H_
