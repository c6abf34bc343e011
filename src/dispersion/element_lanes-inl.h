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

#include <algorithm>

#include "core/limits.h"
#include "dispersion/element_lanes.h"
#include "dispersion/lane_basics-inl.h"

HWY_BEFORE_NAMESPACE();
namespace tarnwick {
namespace HWY_NAMESPACE {

// Whether each lane is infinite.
HWY_INLINE MW infinite(VW v) { return hn::Eq(hn::Abs(v), wsplat(__builtin_inff())); }

// e^t across a wide vector's lanes, a double vector's lanes at a time: the
// exponential takes its steps in double, and its range ends are settled
// once, across all the lanes.
HWY_INLINE VW expWide(VW t) {
  namespace lm = lane_math_detail;
  const VF lower = lm::expWithin(DF(), lowerSingles(t));
  return lm::expEnds(DW(), t, joinedSingles(lower, kWideSingles ? lm::expWithin(DF(), upperSingles(t)) : lower));
}

// tailProbability lane by lane; 0 in every lane, without the exponential,
// where every lane lies beyond the cut.
HWY_INLINE VW tailProbabilities(VW edge, VW sigmaY) {
  const VW Zt = hn::Abs(hn::Div(edge, sigmaY));
  const MW beyondCut = hn::Gt(Zt, wsplat(kTailCut));
  if (hn::AllTrue(DW(), beyondCut)) return wsplat(0.0f);
  const VW exponential = expWide(hn::Mul(hn::Mul(wsplat(-0.5f), Zt), Zt));
  const VW T = hn::Div(wsplat(1.0f), hn::Add(wsplat(1.0f), hn::Mul(wsplat(kTailT), Zt)));
  const VW T2 = hn::Mul(T, T);
  const VW T3 = hn::Mul(T2, T);
  const VW T4 = hn::Mul(T2, T2);
  const VW inner = hn::Add(hn::Sub(wsplat(kTailB1), hn::Mul(wsplat(kTailB2), T)), hn::Mul(wsplat(kTailB4), T4));
  const VW outer = hn::Sub(hn::Mul(wsplat(kTailB3), T3), hn::Mul(wsplat(kTailB5), T4));
  const VW P = hn::Mul(hn::Mul(wsplat(kTailScale), exponential), hn::Add(hn::Mul(T, inner), outer));
  return hn::IfThenElseZero(hn::Not(beyondCut), P);
}

// cutExp lane by lane; 0 in every lane, without the exponential, where
// every lane is cut.
HWY_INLINE VW cutExponentials(VW t) {
  const MW kept = hn::Gt(t, wsplat(kCutExpBelow));
  if (!anyOf(kept)) return wsplat(0.0f);
  return hn::IfThenElseZero(kept, expWide(t));
}

// reflectionPair lane by lane.
HWY_INLINE VW reflectionPairs(VW b, VW d1, VW d2) {
  return hn::Add(cutExponentials(hn::Mul(b, hn::Mul(d1, d1))), cutExponentials(hn::Mul(b, hn::Mul(d2, d2))));
}

// erfcApproximation lane by lane.
HWY_INLINE VW erfcApproximations(VW a) {
  const VW T = hn::Div(wsplat(1.0f), hn::Add(wsplat(1.0f), hn::Mul(wsplat(kErfcT), a)));
  const VW poly = hn::Add(hn::Mul(hn::Sub(hn::Mul(wsplat(kErfcA1), T), wsplat(kErfcA2)), T), wsplat(kErfcA3));
  return hn::Mul(hn::Mul(poly, T), expWide(hn::Neg(hn::Mul(a, a))));
}

constexpr int kBlock = 256;

// Elements whose crosswind bands are yet to be found; the lanes after the
// last hold harmless values.
struct BandStage {
  int count = 0;
  alignas(64) std::int32_t index[kBlock + kMaxWideLanes];
  alignas(64) float hw[kBlock + kMaxWideLanes], pl[kBlock + kMaxWideLanes], st[kBlock + kMaxWideLanes],
      y[kBlock + kMaxWideLanes], qe[kBlock + kMaxWideLanes], x[kBlock + kMaxWideLanes];
  alignas(64) std::int32_t zeroBandsGiveZero[kBlock + kMaxWideLanes];
  void padLastLanes() {
    for (int k = count; k < count + kMaxWideLanes; ++k) {
      hw[k] = pl[k] = st[k] = y[k] = qe[k] = 0.0f;
      x[k] = 1.0f;
      zeroBandsGiveZero[k] = index[k] = 0;
    }
  }
};

// Elements with bands that are not all zero, whose vertical terms are yet
// to be found, with log2 x as the lateral spread's power took it (not a
// number where it took none); the lanes after the last hold harmless
// values.
struct VerticalStage {
  int count = 0;
  alignas(64) std::int32_t index[kBlock + kMaxWideLanes], receptor[kBlock + kMaxWideLanes];
  alignas(64) float x[kBlock + kMaxWideLanes];
  alignas(64) double bands[kBlock + kMaxWideLanes], log2x[kBlock + kMaxWideLanes];
  void padLastLanes() {
    for (int k = count; k < count + kMaxWideLanes; ++k) {
      index[k] = receptor[k] = 0;
      x[k] = 1.0f;
      bands[k] = log2x[k] = 0.0;
    }
  }
};

// placedElementContribution up to the crosswind spread, and the elements
// far outside their bands (farOutsideTheBands), whose amount is 0: across a
// wide vector's lanes (DW), the steps in double a double vector's lanes at a
// time.
HWY_INLINE void placeStage(const PlumeHour& hour, const PlumeLink& link, const ReceptorColumns& receptors,
                           const PlacedElements& elements, int first, int count, BandStage& next) {
  const DW dw;
  const int lanes = static_cast<int>(hn::Lanes(dw));
  VW m, c, chord, x;
  VWI receptor;
  if (count >= lanes) {
    m = hn::LoadU(dw, elements.m + first);
    c = hn::LoadU(dw, elements.c + first);
    chord = hn::LoadU(dw, elements.chord + first);
    x = hn::LoadU(dw, elements.x + first);
    receptor = hn::LoadU(DWI(), elements.receptor + first);
  } else {  // the last lanes repeat the last element
    alignas(64) float inM[kMaxWideLanes], inC[kMaxWideLanes], inChord[kMaxWideLanes], inX[kMaxWideLanes];
    alignas(64) std::int32_t inReceptor[kMaxWideLanes];
    for (int i = 0; i < lanes; ++i) {
      const int e = first + (i < count ? i : count - 1);
      inM[i] = elements.m[e];
      inC[i] = elements.c[e];
      inChord[i] = elements.chord[e];
      inX[i] = elements.x[e];
      inReceptor[i] = elements.receptor[e];
    }
    m = hn::Load(dw, inM);
    c = hn::Load(dw, inC);
    chord = hn::Load(dw, inChord);
    x = hn::Load(dw, inX);
    receptor = hn::Load(DWI(), inReceptor);
  }
  const VW hw = hn::Add(hn::Mul(hn::Sub(m, wsplat(link.wTimesTan)), wsplat(link.sinAlpha)), wsplat(link.wOverCos));
  const VW pl = hn::Abs(hn::Mul(hn::Sub(m, wsplat(link.wOverTan)), wsplat(link.sinAlpha)));
  const VW st = hn::Mul(hn::Sub(hw, pl), wsplat(0.5f));
  VW qe = hn::Div(hn::Mul(wsplat(link.q), chord), wsplat(link.w));
  // Crosswind distance, in double precision.
  const auto crosswind = [&](VF xHalf, VF cHalf, VI receptorHalf) {
    const VD xd = widen(xHalf), cd = widen(cHalf);
    const VD pSquared = gatherDoubles(receptors.pSquared, receptorHalf);
    const VD crossSquared = hn::Sub(hn::Add(hn::Mul(cd, cd), pSquared), hn::Mul(xd, xd));
    const MD crossReal = hn::Ge(crossSquared, splat(0.0));
    return hn::IfThenElseZero(floatMask(crossReal), narrow(hn::Sqrt(hn::IfThenElseZero(crossReal, crossSquared))));
  };
  const VF lowerY = crosswind(lowerSingles(x), lowerSingles(c), lowerInts(receptor));
  const VW y =
      joinedSingles(lowerY, kWideSingles ? crosswind(upperSingles(x), upperSingles(c), upperInts(receptor)) : lowerY);

  // Only the part of the element upwind of the receptor counts.
  const MW partly = hn::Lt(x, chord);
  qe = hn::IfThenElse(partly, hn::Div(hn::Mul(qe, hn::Add(x, chord)), hn::Mul(wsplat(2.0f), chord)), qe);
  x = hn::IfThenElse(partly, hn::Mul(hn::Add(x, chord), wsplat(0.5f)), x);

  const MW zeroBandsGiveZero =
      link.zeroBandsGiveZero ? hn::And(hn::Ge(x, wsplat(kTameXMin)), hn::Le(x, wsplat(kTameXMax))) : noLanes();

  // farOutsideTheBands, with the edges formed as crosswindBands forms them,
  // against the hour's reach bound for x's bin in place of the reach: an
  // element so settled would be settled by the reach, and its sigma-y need
  // not be computed. The others go on to the bands, which are all zero for
  // an element far outside them, so its amount is 0 all the same.
  MW settled = noLanes();
  if (hour.reachBounds != nullptr && anyOf(zeroBandsGiveZero)) {
    const VWI bin = hn::Sub(hn::ShiftRight<kReachBinShift>(hn::BitCast(DWI(), x)),
                            wsplat(static_cast<int>(kFirstReachBin)));
    const VW reach = hn::GatherIndex(dw, hour.reachBounds, hn::Min(hn::Max(bin, wsplat(0)), wsplat(kReachBins - 1)));
    MW far = hn::Lt(hn::Abs(qe), wsplat(__builtin_inff()));
    VW edge = hn::Add(hw, y);
    const MW positive = hn::Ge(edge, wsplat(0.0f));
    for (int i = 0; i < 6; ++i) {
      const MW sameSide = hn::Not(hn::Xor(hn::Ge(edge, wsplat(0.0f)), positive));
      far = hn::And(far, hn::And(sameSide, hn::Gt(hn::Abs(edge), reach)));
      edge = i == 2 ? hn::Sub(hn::Sub(edge, pl), pl) : hn::Sub(edge, st);
    }
    settled = hn::And(zeroBandsGiveZero, far);
  }

  const MW passed = hn::AndNot(settled, firstWideLanes(count));
  const int at = next.count;
  appendKept<DWI>(next.index, at, passed, hn::Add(hn::Iota(DWI(), 0), wsplat(first)));
  appendKept<DW>(next.hw, at, passed, hw);
  appendKept<DW>(next.pl, at, passed, pl);
  appendKept<DW>(next.st, at, passed, st);
  appendKept<DW>(next.y, at, passed, y);
  appendKept<DW>(next.qe, at, passed, qe);
  appendKept<DW>(next.x, at, passed, x);
  const VWI flags = hn::VecFromMask(DWI(), intMask(zeroBandsGiveZero));
  next.count += appendKept<DWI>(next.zeroBandsGiveZero, at, passed, flags);
}

// The band between two edges of the trapezoid from their tail
// probabilities: their difference where both lie on one side of the centre
// line, what lies between them where they lie across it.
HWY_INLINE VD bandBetween(VF edge, VD P, VF nextEdge, VD nextP) {
  const MD sameSide = doubleMask(hn::Not(hn::Xor(hn::Ge(edge, splat(0.0f)), hn::Ge(nextEdge, splat(0.0f)))));
  return hn::IfThenElse(sameSide, hn::Abs(hn::Sub(nextP, P)), hn::Sub(hn::Sub(splat(1.0), P), nextP));
}

// crosswindBands, and the elements whose bands are all zero, whose amount
// is 0. The tail probabilities take a wide vector's lanes at once, the
// bands (in double) a double vector's lanes at a time.
HWY_INLINE void bandStage(const PlumeHour& hour, const BandStage& in, const PlacedElements& elements, int first,
                          VerticalStage& next) {
  const DW dw;
  const VW hw = hn::Load(dw, in.hw + first), pl = hn::Load(dw, in.pl + first), st = hn::Load(dw, in.st + first);
  const VW y = hn::Load(dw, in.y + first), x = hn::Load(dw, in.x + first);
  // sigma-y, keeping log2 x for sigma-z's power.
  const VD lowerLog2x = log2Lanes(DF(), lowerSingles(x));
  const VD upperLog2x = kWideSingles ? log2Lanes(DF(), upperSingles(x)) : lowerLog2x;
  const VF lowerPower = powFromLog2(DF(), lowerSingles(x), lowerLog2x, hour.by);
  const VF upperPower = kWideSingles ? powFromLog2(DF(), upperSingles(x), upperLog2x, hour.by) : lowerPower;
  const VW sigmaY = hn::Mul(wsplat(hour.ay), joinedSingles(lowerPower, upperPower));
  const VW e0 = hn::Add(hw, y);
  const VW e1 = hn::Sub(e0, st);
  const VW e2 = hn::Sub(e1, st);
  const VW e3 = hn::Sub(hn::Sub(e2, pl), pl);
  const VW e4 = hn::Sub(e3, st);
  const VW e5 = hn::Sub(e4, st);
  const VW P0 = tailProbabilities(e0, sigmaY), P1 = tailProbabilities(e1, sigmaY);
  const VW P2 = tailProbabilities(e2, sigmaY), P3 = tailProbabilities(e3, sigmaY);
  const VW P4 = tailProbabilities(e4, sigmaY), P5 = tailProbabilities(e5, sigmaY);
  const VW qe = hn::Load(dw, in.qe + first);
  const VWI index = hn::Load(DWI(), in.index + first);
  const VWI receptor = hn::GatherIndex(DWI(), elements.receptor, index);
  const VWI flags = hn::Load(DWI(), in.zeroBandsGiveZero + first);
  const auto passOn = [&](auto singles, auto ints, VD log2x, int count) {
    const auto band = [&](VW edge, VW P, VW nextEdge, VW nextP) {
      return bandBetween(singles(edge), widen(singles(P)), singles(nextEdge), widen(singles(nextP)));
    };
    const VD F0 = band(e0, P0, e1, P1), F1 = band(e1, P1, e2, P2), F2 = band(e2, P2, e3, P3);
    const VD F3 = band(e3, P3, e4, P4), F4 = band(e4, P4, e5, P5);
    const VD q = widen(singles(qe));
    const VD quarter = hn::Mul(splat(0.25), q), threeQuarters = hn::Mul(splat(0.75), q);
    // Summed from left to right, outermost band first.
    const VD inner = hn::Add(hn::Add(hn::Mul(F0, quarter), hn::Mul(F1, threeQuarters)), hn::Mul(F2, q));
    const VD bands = hn::Add(hn::Add(inner, hn::Mul(F3, threeQuarters)), hn::Mul(F4, quarter));
    const MF zero = hn::And(floatMask(hn::Eq(bands, splat(0.0))), flaggedLanes(ints(flags)));
    const MF passed = hn::AndNot(zero, firstLanes(count));
    const int at = next.count;
    appendKept(next.index, at, passed, ints(index));
    appendKept(next.receptor, at, passed, ints(receptor));
    appendKept(next.x, at, passed, singles(x));
    appendKept(next.log2x, at, passed, log2x);
    next.count += appendKept(next.bands, at, passed, bands);
  };
  const int count = in.count - first;
  passOn([](VW v) { return lowerSingles(v); }, [](VWI v) { return lowerInts(v); }, lowerLog2x, count);
  if constexpr (kWideSingles)
    passOn([](VW v) { return upperSingles(v); }, [](VWI v) { return upperInts(v); }, upperLog2x,
           count - static_cast<int>(hn::Lanes(DF())));
}

// elementFromCrosswindFactor lane by lane, where wanted: the
// depressed-section, deposition, settling and vertical terms, with the same
// operations in the same order, across a wide vector's lanes (its
// steps in double a double vector's lanes at a time). The image series
// runs until every lane has met its end. Writes each wanted lane's outcome
// to results at index.
HWY_INLINE void verticalStage(const PlumeHour& hour, const PlumeLink& link, const ReceptorColumns& receptors,
                              const VerticalStage& in, int first, ElementResult* results) {
  const DW dw;
  const DD dd;
  const int count = in.count - first;
  const int half = static_cast<int>(hn::Lanes(DF()));
  MW wanted = firstWideLanes(count);
  const VW x = hn::Load(dw, in.x + first);
  const VWI receptor = hn::Load(DWI(), in.receptor + first);
  // verticalSpreadsAt, and the crosswind factor G = F0 times the bands.
  const VF lowerPower = powFromLog2(DF(), lowerSingles(x), hn::Load(dd, in.log2x + first), link.bz);
  const VF upperPower =
      kWideSingles ? powFromLog2(DF(), upperSingles(x), hn::Load(dd, in.log2x + first + half), link.bz) : lowerPower;
  const VW sigmaZ = hn::Mul(wsplat(link.az), joinedSingles(lowerPower, upperPower));
  const VW uSigma = hn::Mul(wsplat(hour.U), sigmaZ);
  const VW K = hn::Div(hn::Mul(sigmaZ, uSigma), hn::Add(x, x));
  const auto factor = [&](VF uSigmaHalf, int at) {
    const VD F0 = hn::Div(splat(kF0Numerator), widen(uSigmaHalf));
    return narrow(hn::Mul(F0, hn::Load(dd, in.bands + at)));
  };
  const VF lowerG = factor(lowerSingles(uSigma), first);
  VW G = joinedSingles(lowerG, kWideSingles ? factor(upperSingles(uSigma), first + half) : lowerG);

  // depressedSection
  if (link.H < -1.5f) {
    const double reach = static_cast<double>(link.w) - 3.0 * static_cast<double>(link.H);
    const auto section = [&](VF g, VI r) {
      const VD absP = gatherDoubles(receptors.absP, r);
      const MF within = floatMask(hn::Gt(splat(reach), absP));
      const MF onLink = floatMask(hn::Le(absP, splat(static_cast<double>(link.w))));
      const VF ramped = narrow(hn::Mul(widen(g), gatherDoubles(receptors.rampFactor, r)));
      return hn::IfThenElse(within, hn::IfThenElse(onLink, hn::Mul(g, splat(link.delta)), ramped), g);
    };
    const VF lower = section(lowerSingles(G), lowerInts(receptor));
    G = joinedSingles(lower, kWideSingles ? section(upperSingles(G), upperInts(receptor)) : lower);
  }
  const VW hsPlusZ = hn::GatherIndex(dw, receptors.hsPlusZ, receptor);
  // depositionTerm
  MW dropped = noLanes();
  VW Dp = wsplat(0.0f);
  if (hour.v1 != 0) {
    const VW a = hn::Add(hn::Div(hsPlusZ, hn::Mul(sigmaZ, wsplat(kSqrt2))),
                         hn::Div(hn::Mul(sigmaZ, wsplat(hour.v1)), hn::Mul(K, wsplat(kSqrt2))));
    dropped = hn::Gt(a, wsplat(kDepositionDropAbove));
    const VW Ef = erfcApproximations(a);
    const VW t = hn::Div(hn::Mul(sigmaZ, wsplat(hour.v1)), K);
    const VW v1Sqrt2Pi = hn::GatherIndex(dw, receptors.v1Sqrt2Pi, receptor);
    const VW v1HsPlusZ = hn::GatherIndex(dw, receptors.v1HsPlusZ, receptor);
    const VW e = expWide(hn::Add(hn::Div(v1HsPlusZ, K), hn::Mul(wsplat(0.5f), hn::Mul(t, t))));
    Dp = hn::Div(hn::Mul(hn::Mul(hn::Mul(sigmaZ, v1Sqrt2Pi), e), Ef), K);
    Dp = hn::IfThenElse(hn::Lt(Dp, wsplat(kDepositionMost)), Dp, wsplat(kDepositionMost));  // std::min(2.0f, Dp)
  }
  const VW zMinusHs = hn::GatherIndex(dw, receptors.zMinusHs, receptor);
  // settlingFactor
  MW settledToZero = noLanes();
  if (hour.VS != 0) {
    const VW t = hn::Div(hn::Mul(sigmaZ, wsplat(hour.VS)), K);
    const VW vsZMinusHs = hn::GatherIndex(dw, receptors.vsZMinusHs, receptor);
    const VW settling =
        expWide(hn::Sub(hn::Div(hn::Neg(vsZMinusHs), hn::Add(K, K)), hn::Mul(wsplat(0.125f), hn::Mul(t, t))));
    const VW settled = hn::Mul(G, settling);
    settledToZero = hn::Or(infinite(settling), hn::AndNot(infinite(G), infinite(settled)));
    G = settled;
  }
  wanted = hn::AndNot(hn::Or(dropped, settledToZero), wanted);
  // verticalTerm
  const VW b = hn::Div(wsplat(-0.5f), hn::Mul(sigmaZ, sigmaZ));
  VW V;
  if (hour.k > 4 || hour.L >= 10000) {
    V = reflectionPairs(b, zMinusHs, hsPlusZ);
  } else {
    const MW wellMixed = hn::Ge(hn::Div(sigmaZ, wsplat(hour.L)), wsplat(kWellMixed));
    MW open = hn::AndNot(wellMixed, wanted);
    const VW V0 = reflectionPairs(b, zMinusHs, hsPlusZ);
    VW S = wsplat(0.0f);
    for (int i = 1; i <= kMaxImagePairs && anyOf(open); ++i) {
      const VW Hi = wsplat(static_cast<float>(2 * i) * hour.L);
      VW d = hn::Sub(zMinusHs, Hi);
      VW si = cutExponentials(hn::Mul(b, hn::Mul(d, d)));
      d = hn::Sub(hsPlusZ, Hi);
      si = hn::Add(si, cutExponentials(hn::Mul(b, hn::Mul(d, d))));
      d = hn::Add(zMinusHs, Hi);
      si = hn::Add(si, cutExponentials(hn::Mul(b, hn::Mul(d, d))));
      d = hn::Add(hsPlusZ, Hi);
      si = hn::Add(si, cutExponentials(hn::Mul(b, hn::Mul(d, d))));
      S = hn::IfThenElse(open, hn::Add(S, si), S);
      open = hn::AndNot(hn::Le(hn::Abs(si), wsplat(kImageSeriesEnd)), open);
    }
    V = hn::IfThenElse(wellMixed, hn::Div(hn::Mul(wsplat(kWellMixedScale), sigmaZ), wsplat(hour.L)), hn::Add(S, V0));
  }
  const VW amount = hn::IfThenElseZero(hn::Not(settledToZero), hn::Mul(G, hn::Sub(V, Dp)));

  alignas(64) float amounts[kMaxWideLanes];
  alignas(64) std::int32_t droppedFlags[kMaxWideLanes];
  hn::Store(amount, dw, amounts);
  hn::Store(hn::VecFromMask(DWI(), intMask(dropped)), DWI(), droppedFlags);
  for (int i = 0; i < static_cast<int>(hn::Lanes(dw)) && i < count; ++i)
    results[in.index[first + i]] = droppedFlags[i] != 0 ? ElementResult{ElementOutcome::dropped, 0.0f}
                                                        : ElementResult{ElementOutcome::amount, amounts[i]};
}

// ElementLanes (element_lanes.h).
void elementLanes(const PlumeHour& hour, const PlumeLink& link, const ReceptorColumns& receptors, int /*receptorCount*/,
                  const PlacedElements& elements, int count, ElementResult* results) {
  const int wideLanes = static_cast<int>(hn::Lanes(DW()));
  BandStage bandsToFind;
  VerticalStage verticalsToFind;
  for (int block = 0; block < count; block += kBlock) {
    const int end = count - block < kBlock ? count : block + kBlock;
    // Every element's outcome is an amount of 0 unless a stage after the
    // place gives its own.
    std::fill(results + block, results + end, ElementResult{ElementOutcome::amount, 0.0f});
    bandsToFind.count = 0;
    for (int first = block; first < end; first += wideLanes)
      placeStage(hour, link, receptors, elements, first, end - first, bandsToFind);
    bandsToFind.padLastLanes();
    verticalsToFind.count = 0;
    for (int first = 0; first < bandsToFind.count; first += wideLanes)
      bandStage(hour, bandsToFind, elements, first, verticalsToFind);
    verticalsToFind.padLastLanes();
    for (int first = 0; first < verticalsToFind.count; first += wideLanes)
      verticalStage(hour, link, receptors, verticalsToFind, first, results);
  }
}

}  // namespace HWY_NAMESPACE
}  // namespace tarnwick
HWY_AFTER_NAMESPACE();

#endif  // TARNWICK_ELEMENT_LANES_INL_H_
