// The element plume across the lanes, each lane one placed element of a
// link and hour: placedElementContribution in the same operations and
// order (included from lane_kernels.cc once per instruction set).
//
// The elements are taken a block at a time, in three stages named after
// their one-at-a-time twins in element_plume.cc; each stage passes on only
// the elements whose amount is still open, so that every stage runs on full
// lanes.

#if defined(TARNWICK_ELEMENT_LANES_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef TARNWICK_ELEMENT_LANES_INL_H_
#undef TARNWICK_ELEMENT_LANES_INL_H_
#else
#define TARNWICK_ELEMENT_LANES_INL_H_
#endif

#include "core/limits.h"
#include "dispersion/element_lanes.h"
#include "dispersion/lane_basics-inl.h"

HWY_BEFORE_NAMESPACE();
namespace tarnwick {
namespace HWY_NAMESPACE {

// tailProbability lane by lane.
HWY_INLINE VF tailProbabilities(VF edge, VF sigmaY) {
  const VF Zt = hn::Abs(hn::Div(edge, sigmaY));
  const VF exponential = expLanes(DF(), hn::Mul(hn::Mul(splat(-0.5f), Zt), Zt));
  const VF T = hn::Div(splat(1.0f), hn::Add(splat(1.0f), hn::Mul(splat(kTailT), Zt)));
  const VF T2 = hn::Mul(T, T);
  const VF T3 = hn::Mul(T2, T);
  const VF T4 = hn::Mul(T2, T2);
  const VF inner = hn::Add(hn::Sub(splat(kTailB1), hn::Mul(splat(kTailB2), T)), hn::Mul(splat(kTailB4), T4));
  const VF outer = hn::Sub(hn::Mul(splat(kTailB3), T3), hn::Mul(splat(kTailB5), T4));
  const VF P = hn::Mul(hn::Mul(splat(kTailScale), exponential), hn::Add(hn::Mul(T, inner), outer));
  return hn::IfThenElseZero(hn::Not(hn::Gt(Zt, splat(kTailCut))), P);
}

// cutExp lane by lane.
HWY_INLINE VF cutExponentials(VF t) {
  return hn::IfThenElseZero(hn::Gt(t, splat(kCutExpBelow)), expLanes(DF(), t));
}

// reflectionPair lane by lane.
HWY_INLINE VF reflectionPairs(VF b, VF d1, VF d2) {
  return hn::Add(cutExponentials(hn::Mul(b, hn::Mul(d1, d1))), cutExponentials(hn::Mul(b, hn::Mul(d2, d2))));
}

// erfcApproximation lane by lane.
HWY_INLINE VF erfcApproximations(VF a) {
  const VF T = hn::Div(splat(1.0f), hn::Add(splat(1.0f), hn::Mul(splat(kErfcT), a)));
  const VF poly = hn::Add(hn::Mul(hn::Sub(hn::Mul(splat(kErfcA1), T), splat(kErfcA2)), T), splat(kErfcA3));
  return hn::Mul(hn::Mul(poly, T), expLanes(DF(), hn::Neg(hn::Mul(a, a))));
}

// The receptors' plume quantities in columns, for the element stages to
// take by each element's receptor.
struct ReceptorColumns {
  alignas(64) double pSquared[kMaxReceptors], absP[kMaxReceptors], rampFactor[kMaxReceptors];
  alignas(64) float v1Sqrt2Pi[kMaxReceptors], hsPlusZ[kMaxReceptors], v1HsPlusZ[kMaxReceptors],
      zMinusHs[kMaxReceptors], vsZMinusHs[kMaxReceptors];
  ReceptorColumns(const ReceptorSetup* receptors, int count) {
    for (int i = 0; i < count; ++i) {
      const PlumeReceptor& r = receptors[i].plume;
      pSquared[i] = r.pSquared;
      absP[i] = r.absP;
      rampFactor[i] = r.rampFactor;
      v1Sqrt2Pi[i] = r.v1Sqrt2Pi;
      hsPlusZ[i] = r.hsPlusZ;
      v1HsPlusZ[i] = r.v1HsPlusZ;
      zMinusHs[i] = r.zMinusHs;
      vsZMinusHs[i] = r.vsZMinusHs;
    }
  }
};

constexpr int kBlock = 256;

// Elements whose crosswind bands are yet to be found; the lanes after the
// last hold harmless values.
struct BandStage {
  int count = 0;
  alignas(64) std::int32_t index[kBlock + kMaxLanes];
  alignas(64) float hw[kBlock + kMaxLanes], pl[kBlock + kMaxLanes], st[kBlock + kMaxLanes], y[kBlock + kMaxLanes],
      sigmaY[kBlock + kMaxLanes], qe[kBlock + kMaxLanes], x[kBlock + kMaxLanes];
  alignas(64) std::int32_t zeroBandsGiveZero[kBlock + kMaxLanes];
  void padLastLanes() {
    for (int k = count; k < count + kMaxLanes; ++k) {
      hw[k] = pl[k] = st[k] = y[k] = qe[k] = 0.0f;
      sigmaY[k] = x[k] = 1.0f;
      zeroBandsGiveZero[k] = index[k] = 0;
    }
  }
};

// Elements with bands that are not all zero, whose vertical terms are yet
// to be found; the lanes after the last hold harmless values.
struct VerticalStage {
  int count = 0;
  alignas(64) std::int32_t index[kBlock + kMaxLanes], receptor[kBlock + kMaxLanes];
  alignas(64) float x[kBlock + kMaxLanes];
  alignas(64) double bands[kBlock + kMaxLanes];
  void padLastLanes() {
    for (int k = count; k < count + kMaxLanes; ++k) {
      index[k] = receptor[k] = 0;
      x[k] = 1.0f;
      bands[k] = 0.0;
    }
  }
};

// placedElementContribution up to the crosswind spread, and the elements
// far outside their bands (farOutsideTheBands), whose amount is 0.
HWY_INLINE void placeStage(const PlumeHour& hour, const PlumeLink& link, const ReceptorColumns& receptors,
                           const PlacedElements& elements, int first, int count, ElementResult* results,
                           BandStage& next) {
  const DF df;
  const int lanes = static_cast<int>(hn::Lanes(df));
  VF m, c, chord, x;
  VI receptor;
  if (count >= lanes) {
    m = hn::LoadU(df, elements.m + first);
    c = hn::LoadU(df, elements.c + first);
    chord = hn::LoadU(df, elements.chord + first);
    x = hn::LoadU(df, elements.x + first);
    receptor = hn::LoadU(DI(), elements.receptor + first);
  } else {  // the last lanes repeat the last element
    alignas(64) float inM[kMaxLanes], inC[kMaxLanes], inChord[kMaxLanes], inX[kMaxLanes];
    alignas(64) std::int32_t inReceptor[kMaxLanes];
    for (int i = 0; i < lanes; ++i) {
      const int e = first + (i < count ? i : count - 1);
      inM[i] = elements.m[e];
      inC[i] = elements.c[e];
      inChord[i] = elements.chord[e];
      inX[i] = elements.x[e];
      inReceptor[i] = elements.receptor[e];
    }
    m = hn::Load(df, inM);
    c = hn::Load(df, inC);
    chord = hn::Load(df, inChord);
    x = hn::Load(df, inX);
    receptor = hn::Load(DI(), inReceptor);
  }
  const VD pSquared = gatherDoubles(receptors.pSquared, receptor);
  const VF hw = hn::Add(hn::Mul(hn::Sub(m, splat(link.wTimesTan)), splat(link.sinAlpha)), splat(link.wOverCos));
  const VF pl = hn::Abs(hn::Mul(hn::Sub(m, splat(link.wOverTan)), splat(link.sinAlpha)));
  const VF st = hn::Mul(hn::Sub(hw, pl), splat(0.5f));
  VF qe = hn::Div(hn::Mul(splat(link.q), chord), splat(link.w));
  // Crosswind distance, in double precision.
  const VD xd = widen(x), cd = widen(c);
  const VD crossSquared = hn::Sub(hn::Add(hn::Mul(cd, cd), pSquared), hn::Mul(xd, xd));
  const MD crossReal = hn::Ge(crossSquared, splat(0.0));
  const VF y = hn::IfThenElseZero(floatMask(crossReal), narrow(hn::Sqrt(hn::IfThenElseZero(crossReal, crossSquared))));

  // Only the part of the element upwind of the receptor counts.
  const MF partly = hn::Lt(x, chord);
  qe = hn::IfThenElse(partly, hn::Div(hn::Mul(qe, hn::Add(x, chord)), hn::Mul(splat(2.0f), chord)), qe);
  x = hn::IfThenElse(partly, hn::Mul(hn::Add(x, chord), splat(0.5f)), x);

  const VF sigmaY = hn::Mul(splat(hour.ay), powLanes(df, x, hour.by));
  const MF zeroBandsGiveZero = link.zeroBandsGiveZero
                                   ? hn::And(hn::Ge(x, splat(kTameXMin)), hn::Le(x, splat(kTameXMax)))
                                   : hn::FirstN(df, 0);

  // farOutsideTheBands, with the edges formed as crosswindBands forms them,
  // where an element so settled would be. A float lies beyond the double
  // reach exactly when it lies beyond the largest float at most the reach
  // (for a positive reach, the only one that settles an element), so the
  // edges are compared in single precision.
  MF settled = hn::FirstN(df, 0);
  if (anyLane(zeroBandsGiveZero)) {
    MF far = hn::And(hn::Gt(sigmaY, splat(0.0f)), hn::Lt(hn::Abs(qe), splat(__builtin_inff())));
    const VD reach = hn::Mul(splat(kFarOutsideSpreads), widen(sigmaY));
    const VF nearest = narrow(reach);
    const VF reachAtMost = hn::IfThenElse(floatMask(hn::Gt(widen(nearest), reach)),
                                          hn::BitCast(df, hn::Sub(hn::BitCast(DI(), nearest), splat(1))), nearest);
    VF edge = hn::Add(hw, y);
    const MF positive = hn::Ge(edge, splat(0.0f));
    for (int i = 0; i < 6; ++i) {
      const MF sameSide = hn::Not(hn::Xor(hn::Ge(edge, splat(0.0f)), positive));
      far = hn::And(far, hn::And(sameSide, hn::Gt(hn::Abs(edge), reachAtMost)));
      edge = i == 2 ? hn::Sub(hn::Sub(edge, pl), pl) : hn::Sub(edge, st);
    }
    settled = hn::And(zeroBandsGiveZero, far);
  }

  // Every element's outcome is an amount of 0 here; the stages after give
  // their own to the elements passed on.
  for (int i = 0; i < lanes && i < count; ++i) results[first + i] = ElementResult{ElementOutcome::amount, 0.0f};
  const MF passed = hn::AndNot(settled, firstLanes(count));
  const int at = next.count;
  appendKept(next.index, at, passed, hn::Add(hn::Iota(DI(), 0), splat(first)));
  appendKept(next.hw, at, passed, hw);
  appendKept(next.pl, at, passed, pl);
  appendKept(next.st, at, passed, st);
  appendKept(next.y, at, passed, y);
  appendKept(next.sigmaY, at, passed, sigmaY);
  appendKept(next.qe, at, passed, qe);
  appendKept(next.x, at, passed, x);
  next.count += appendKept(next.zeroBandsGiveZero, at, passed, laneFlags(zeroBandsGiveZero));
}

// The band between two edges of the trapezoid from their tail
// probabilities: their difference where both lie on one side of the centre
// line, what lies between them where they lie across it.
HWY_INLINE VD bandBetween(VF edge, VD P, VF nextEdge, VD nextP) {
  const MD sameSide = doubleMask(hn::Not(hn::Xor(hn::Ge(edge, splat(0.0f)), hn::Ge(nextEdge, splat(0.0f)))));
  return hn::IfThenElse(sameSide, hn::Abs(hn::Sub(nextP, P)), hn::Sub(hn::Sub(splat(1.0), P), nextP));
}

// crosswindBands, and the elements whose bands are all zero, whose amount is 0.
HWY_INLINE void bandStage(const BandStage& in, const PlacedElements& elements, int first, VerticalStage& next) {
  const DF df;
  const int count = in.count - first;
  const VF hw = hn::Load(df, in.hw + first), pl = hn::Load(df, in.pl + first), st = hn::Load(df, in.st + first);
  const VF y = hn::Load(df, in.y + first), sigmaY = hn::Load(df, in.sigmaY + first);
  const VF e0 = hn::Add(hw, y);
  const VF e1 = hn::Sub(e0, st);
  const VF e2 = hn::Sub(e1, st);
  const VF e3 = hn::Sub(hn::Sub(e2, pl), pl);
  const VF e4 = hn::Sub(e3, st);
  const VF e5 = hn::Sub(e4, st);
  const VD P0 = widen(tailProbabilities(e0, sigmaY)), P1 = widen(tailProbabilities(e1, sigmaY));
  const VD P2 = widen(tailProbabilities(e2, sigmaY)), P3 = widen(tailProbabilities(e3, sigmaY));
  const VD P4 = widen(tailProbabilities(e4, sigmaY)), P5 = widen(tailProbabilities(e5, sigmaY));
  const VD F0 = bandBetween(e0, P0, e1, P1), F1 = bandBetween(e1, P1, e2, P2), F2 = bandBetween(e2, P2, e3, P3);
  const VD F3 = bandBetween(e3, P3, e4, P4), F4 = bandBetween(e4, P4, e5, P5);
  const VD q = widen(hn::Load(df, in.qe + first));
  const VD quarter = hn::Mul(splat(0.25), q), threeQuarters = hn::Mul(splat(0.75), q);
  // Summed from left to right, outermost band first.
  const VD bands = hn::Add(hn::Add(hn::Add(hn::Add(hn::Mul(F0, quarter), hn::Mul(F1, threeQuarters)), hn::Mul(F2, q)),
                                   hn::Mul(F3, threeQuarters)),
                           hn::Mul(F4, quarter));
  const MF zero = hn::And(floatMask(hn::Eq(bands, splat(0.0))), flaggedLanes(hn::Load(DI(), in.zeroBandsGiveZero + first)));
  const MF passed = hn::AndNot(zero, firstLanes(count));
  const VI index = hn::Load(DI(), in.index + first);
  const int at = next.count;
  appendKept(next.index, at, passed, index);
  appendKept(next.receptor, at, passed, hn::GatherIndex(DI(), elements.receptor, index));
  appendKept(next.x, at, passed, hn::Load(df, in.x + first));
  next.count += appendKept(next.bands, at, passed, bands);
}

// elementFromCrosswindFactor lane by lane, where wanted: the
// depressed-section, deposition, settling and vertical terms, with the same
// operations in the same order. The image series runs until every lane has
// met its end. Writes each wanted lane's outcome to results at index.
HWY_INLINE void verticalStage(const PlumeHour& hour, const PlumeLink& link, const ReceptorColumns& receptors,
                              const VerticalStage& in, int first, ElementResult* results) {
  const DF df;
  const DD dd;
  const int count = in.count - first;
  MF wanted = firstLanes(count);
  const VF x = hn::Load(df, in.x + first);
  const VI receptor = hn::Load(DI(), in.receptor + first);
  // verticalSpreadsAt, and the crosswind factor G = F0 times the bands.
  const VF sigmaZ = hn::Mul(splat(link.az), powLanes(df, x, link.bz));
  const VF uSigma = hn::Mul(splat(hour.U), sigmaZ);
  const VF K = hn::Div(hn::Mul(sigmaZ, uSigma), hn::Add(x, x));
  const VD F0 = hn::Div(splat(kF0Numerator), widen(uSigma));
  VF G = narrow(hn::Mul(F0, hn::Load(dd, in.bands + first)));

  // depressedSection
  if (link.H < -1.5f) {
    const VD absP = gatherDoubles(receptors.absP, receptor);
    const double reach = static_cast<double>(link.w) - 3.0 * static_cast<double>(link.H);
    const MF within = floatMask(hn::Gt(splat(reach), absP));
    const MF onLink = floatMask(hn::Le(absP, splat(static_cast<double>(link.w))));
    const VF ramped = narrow(hn::Mul(widen(G), gatherDoubles(receptors.rampFactor, receptor)));
    G = hn::IfThenElse(within, hn::IfThenElse(onLink, hn::Mul(G, splat(link.delta)), ramped), G);
  }
  const VF hsPlusZ = hn::GatherIndex(df, receptors.hsPlusZ, receptor);
  // depositionTerm
  MF dropped = hn::FirstN(df, 0);
  VF Dp = splat(0.0f);
  if (hour.v1 != 0) {
    const VF a = hn::Add(hn::Div(hsPlusZ, hn::Mul(sigmaZ, splat(kSqrt2))),
                         hn::Div(hn::Mul(sigmaZ, splat(hour.v1)), hn::Mul(K, splat(kSqrt2))));
    dropped = hn::Gt(a, splat(kDepositionDropAbove));
    const VF Ef = erfcApproximations(a);
    const VF t = hn::Div(hn::Mul(sigmaZ, splat(hour.v1)), K);
    const VF v1Sqrt2Pi = hn::GatherIndex(df, receptors.v1Sqrt2Pi, receptor);
    const VF v1HsPlusZ = hn::GatherIndex(df, receptors.v1HsPlusZ, receptor);
    const VF e = expLanes(df, hn::Add(hn::Div(v1HsPlusZ, K), hn::Mul(splat(0.5f), hn::Mul(t, t))));
    Dp = hn::Div(hn::Mul(hn::Mul(hn::Mul(sigmaZ, v1Sqrt2Pi), e), Ef), K);
    Dp = hn::IfThenElse(hn::Lt(Dp, splat(kDepositionMost)), Dp, splat(kDepositionMost));  // std::min(2.0f, Dp)
  }
  const VF zMinusHs = hn::GatherIndex(df, receptors.zMinusHs, receptor);
  // settlingFactor
  MF settledToZero = hn::FirstN(df, 0);
  if (hour.VS != 0) {
    const VF t = hn::Div(hn::Mul(sigmaZ, splat(hour.VS)), K);
    const VF vsZMinusHs = hn::GatherIndex(df, receptors.vsZMinusHs, receptor);
    const VF settling = expLanes(df, hn::Sub(hn::Div(hn::Neg(vsZMinusHs), hn::Add(K, K)),
                                             hn::Mul(splat(0.125f), hn::Mul(t, t))));
    const VF settled = hn::Mul(G, settling);
    settledToZero = hn::Or(infinite(settling), hn::AndNot(infinite(G), infinite(settled)));
    G = settled;
  }
  wanted = hn::AndNot(hn::Or(dropped, settledToZero), wanted);
  // verticalTerm
  const VF b = hn::Div(splat(-0.5f), hn::Mul(sigmaZ, sigmaZ));
  VF V;
  if (hour.k > 4 || hour.L >= 10000) {
    V = reflectionPairs(b, zMinusHs, hsPlusZ);
  } else {
    const MF wellMixed = hn::Ge(hn::Div(sigmaZ, splat(hour.L)), splat(kWellMixed));
    MF open = hn::AndNot(wellMixed, wanted);
    const VF V0 = reflectionPairs(b, zMinusHs, hsPlusZ);
    VF S = splat(0.0f);
    for (int i = 1; i <= kMaxImagePairs && anyLane(open); ++i) {
      const VF Hi = splat(static_cast<float>(2 * i) * hour.L);
      VF d = hn::Sub(zMinusHs, Hi);
      VF si = cutExponentials(hn::Mul(b, hn::Mul(d, d)));
      d = hn::Sub(hsPlusZ, Hi);
      si = hn::Add(si, cutExponentials(hn::Mul(b, hn::Mul(d, d))));
      d = hn::Add(zMinusHs, Hi);
      si = hn::Add(si, cutExponentials(hn::Mul(b, hn::Mul(d, d))));
      d = hn::Add(hsPlusZ, Hi);
      si = hn::Add(si, cutExponentials(hn::Mul(b, hn::Mul(d, d))));
      S = hn::IfThenElse(open, hn::Add(S, si), S);
      open = hn::AndNot(hn::Le(hn::Abs(si), splat(kImageSeriesEnd)), open);
    }
    V = hn::IfThenElse(wellMixed, hn::Div(hn::Mul(splat(kWellMixedScale), sigmaZ), splat(hour.L)), hn::Add(S, V0));
  }
  const VF amount = hn::IfThenElseZero(hn::Not(settledToZero), hn::Mul(G, hn::Sub(V, Dp)));

  alignas(64) float amounts[kMaxLanes];
  alignas(64) std::int32_t droppedFlags[kMaxLanes];
  hn::Store(amount, df, amounts);
  hn::Store(laneFlags(dropped), DI(), droppedFlags);
  for (int i = 0; i < static_cast<int>(hn::Lanes(df)) && i < count; ++i)
    results[in.index[first + i]] = droppedFlags[i] != 0 ? ElementResult{ElementOutcome::dropped, 0.0f}
                                                        : ElementResult{ElementOutcome::amount, amounts[i]};
}

// ElementLanes (element_lanes.h).
void elementLanes(const PlumeHour& hour, const PlumeLink& link, const ReceptorSetup* receptorSetups, int receptorCount,
                  const PlacedElements& elements, int count, ElementResult* results) {
  const int lanes = static_cast<int>(hn::Lanes(DF()));
  const ReceptorColumns receptors(receptorSetups, receptorCount);
  BandStage bandsToFind;
  VerticalStage verticalsToFind;
  for (int block = 0; block < count; block += kBlock) {
    const int end = count - block < kBlock ? count : block + kBlock;
    bandsToFind.count = 0;
    for (int first = block; first < end; first += lanes)
      placeStage(hour, link, receptors, elements, first, end - first, results, bandsToFind);
    bandsToFind.padLastLanes();
    verticalsToFind.count = 0;
    for (int first = 0; first < bandsToFind.count; first += lanes)
      bandStage(bandsToFind, elements, first, verticalsToFind);
    verticalsToFind.padLastLanes();
    for (int first = 0; first < verticalsToFind.count; first += lanes)
      verticalStage(hour, link, receptors, verticalsToFind, first, results);
  }
}

}  // namespace HWY_NAMESPACE
}  // namespace tarnwick
HWY_AFTER_NAMESPACE();

#endif  // TARNWICK_ELEMENT_LANES_INL_H_
