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

// The element stages' float vectors, int vectors and masks (DE,
// lane_basics-inl.h).
HWY_INLINE VE esplat(float v) { return hn::Set(DE(), v); }
HWY_INLINE VEI esplat(int v) { return hn::Set(DEI(), v); }
HWY_INLINE bool anyElement(ME m) { return !hn::AllFalse(DE(), m); }
HWY_INLINE ME noElements() { return hn::FirstN(DE(), 0); }
HWY_INLINE ME firstElements(int count) { return hn::FirstN(DE(), count < 0 ? 0 : static_cast<std::size_t>(count)); }
HWY_INLINE hn::Mask<DEI> elementIntMask(ME m) { return hn::RebindMask(DEI(), m); }
// Whether each lane is infinite.
HWY_INLINE ME infinite(VE v) { return hn::Eq(hn::Abs(v), esplat(__builtin_inff())); }

// e^t and x^y across the element lanes, a double vector's lanes at a time:
// the exponential and the power take their steps in double, and the
// exponential's range ends are settled once, across all the lanes.
HWY_INLINE VE expWide(VE t) {
  namespace lm = lane_math_detail;
  const VF lower = lm::expWithin(DF(), lowerOf(DE(), t));
  return lm::expEnds(DE(), t, joinedOf(DE(), lower, kWideElements ? lm::expWithin(DF(), upperOf(DE(), t)) : lower));
}
HWY_INLINE VE powWide(VE x, float y) {
  const VF lower = powLanes(DF(), lowerOf(DE(), x), y);
  return joinedOf(DE(), lower, kWideElements ? powLanes(DF(), upperOf(DE(), x), y) : lower);
}

// tailProbability lane by lane; 0 in every lane, without the exponential,
// where every lane lies beyond the cut.
HWY_INLINE VE tailProbabilities(VE edge, VE sigmaY) {
  const VE Zt = hn::Abs(hn::Div(edge, sigmaY));
  const ME beyondCut = hn::Gt(Zt, esplat(kTailCut));
  if (hn::AllTrue(DE(), beyondCut)) return esplat(0.0f);
  const VE exponential = expWide(hn::Mul(hn::Mul(esplat(-0.5f), Zt), Zt));
  const VE T = hn::Div(esplat(1.0f), hn::Add(esplat(1.0f), hn::Mul(esplat(kTailT), Zt)));
  const VE T2 = hn::Mul(T, T);
  const VE T3 = hn::Mul(T2, T);
  const VE T4 = hn::Mul(T2, T2);
  const VE inner = hn::Add(hn::Sub(esplat(kTailB1), hn::Mul(esplat(kTailB2), T)), hn::Mul(esplat(kTailB4), T4));
  const VE outer = hn::Sub(hn::Mul(esplat(kTailB3), T3), hn::Mul(esplat(kTailB5), T4));
  const VE P = hn::Mul(hn::Mul(esplat(kTailScale), exponential), hn::Add(hn::Mul(T, inner), outer));
  return hn::IfThenElseZero(hn::Not(beyondCut), P);
}

// cutExp lane by lane; 0 in every lane, without the exponential, where
// every lane is cut.
HWY_INLINE VE cutExponentials(VE t) {
  const ME kept = hn::Gt(t, esplat(kCutExpBelow));
  if (!anyElement(kept)) return esplat(0.0f);
  return hn::IfThenElseZero(kept, expWide(t));
}

// reflectionPair lane by lane.
HWY_INLINE VE reflectionPairs(VE b, VE d1, VE d2) {
  return hn::Add(cutExponentials(hn::Mul(b, hn::Mul(d1, d1))), cutExponentials(hn::Mul(b, hn::Mul(d2, d2))));
}

// erfcApproximation lane by lane.
HWY_INLINE VE erfcApproximations(VE a) {
  const VE T = hn::Div(esplat(1.0f), hn::Add(esplat(1.0f), hn::Mul(esplat(kErfcT), a)));
  const VE poly = hn::Add(hn::Mul(hn::Sub(hn::Mul(esplat(kErfcA1), T), esplat(kErfcA2)), T), esplat(kErfcA3));
  return hn::Mul(hn::Mul(poly, T), expWide(hn::Neg(hn::Mul(a, a))));
}

constexpr int kBlock = 256;

// Elements whose crosswind bands are yet to be found; the lanes after the
// last hold harmless values.
struct BandStage {
  int count = 0;
  alignas(64) std::int32_t index[kBlock + kMaxWideLanes];
  alignas(64) float hw[kBlock + kMaxWideLanes], pl[kBlock + kMaxWideLanes], st[kBlock + kMaxWideLanes],
      y[kBlock + kMaxWideLanes], sigmaY[kBlock + kMaxWideLanes], qe[kBlock + kMaxWideLanes], x[kBlock + kMaxWideLanes];
  alignas(64) std::int32_t zeroBandsGiveZero[kBlock + kMaxWideLanes];
  void padLastLanes() {
    for (int k = count; k < count + kMaxWideLanes; ++k) {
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
  alignas(64) std::int32_t index[kBlock + kMaxWideLanes], receptor[kBlock + kMaxWideLanes];
  alignas(64) float x[kBlock + kMaxWideLanes];
  alignas(64) double bands[kBlock + kMaxWideLanes];
  void padLastLanes() {
    for (int k = count; k < count + kMaxWideLanes; ++k) {
      index[k] = receptor[k] = 0;
      x[k] = 1.0f;
      bands[k] = 0.0;
    }
  }
};

// placedElementContribution up to the crosswind spread, and the elements
// far outside their bands (farOutsideTheBands), whose amount is 0: across a
// vector of element lanes (DE), the steps in double a double vector's lanes
// at a time.
HWY_INLINE void placeStage(const PlumeHour& hour, const PlumeLink& link, const ReceptorColumns& receptors,
                           const PlacedElements& elements, int first, int count, BandStage& next) {
  const DE de;
  const int lanes = static_cast<int>(hn::Lanes(de));
  VE m, c, chord, x;
  VEI receptor;
  if (count >= lanes) {
    m = hn::LoadU(de, elements.m + first);
    c = hn::LoadU(de, elements.c + first);
    chord = hn::LoadU(de, elements.chord + first);
    x = hn::LoadU(de, elements.x + first);
    receptor = hn::LoadU(DEI(), elements.receptor + first);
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
    m = hn::Load(de, inM);
    c = hn::Load(de, inC);
    chord = hn::Load(de, inChord);
    x = hn::Load(de, inX);
    receptor = hn::Load(DEI(), inReceptor);
  }
  const VE hw = hn::Add(hn::Mul(hn::Sub(m, esplat(link.wTimesTan)), esplat(link.sinAlpha)), esplat(link.wOverCos));
  const VE pl = hn::Abs(hn::Mul(hn::Sub(m, esplat(link.wOverTan)), esplat(link.sinAlpha)));
  const VE st = hn::Mul(hn::Sub(hw, pl), esplat(0.5f));
  VE qe = hn::Div(hn::Mul(esplat(link.q), chord), esplat(link.w));
  // Crosswind distance, in double precision.
  const auto crosswind = [&](VF xHalf, VF cHalf, VI receptorHalf) {
    const VD xd = widen(xHalf), cd = widen(cHalf);
    const VD pSquared = gatherDoubles(receptors.pSquared, receptorHalf);
    const VD crossSquared = hn::Sub(hn::Add(hn::Mul(cd, cd), pSquared), hn::Mul(xd, xd));
    const MD crossReal = hn::Ge(crossSquared, splat(0.0));
    return hn::IfThenElseZero(floatMask(crossReal), narrow(hn::Sqrt(hn::IfThenElseZero(crossReal, crossSquared))));
  };
  const VF lowerY = crosswind(lowerOf(DE(), x), lowerOf(DE(), c), lowerOf(DEI(), receptor));
  const VE y = joinedOf(
      DE(), lowerY, kWideElements ? crosswind(upperOf(DE(), x), upperOf(DE(), c), upperOf(DEI(), receptor)) : lowerY);

  // Only the part of the element upwind of the receptor counts.
  const ME partly = hn::Lt(x, chord);
  qe = hn::IfThenElse(partly, hn::Div(hn::Mul(qe, hn::Add(x, chord)), hn::Mul(esplat(2.0f), chord)), qe);
  x = hn::IfThenElse(partly, hn::Mul(hn::Add(x, chord), esplat(0.5f)), x);

  const VE sigmaY = hn::Mul(esplat(hour.ay), powWide(x, hour.by));
  const ME zeroBandsGiveZero =
      link.zeroBandsGiveZero ? hn::And(hn::Ge(x, esplat(kTameXMin)), hn::Le(x, esplat(kTameXMax))) : noElements();

  // farOutsideTheBands, with the edges formed as crosswindBands forms them,
  // where an element so settled would be. A float lies beyond the double
  // reach exactly when it lies beyond the largest float at most the reach
  // (for a positive reach, the only one that settles an element), so the
  // edges are compared in single precision.
  ME settled = noElements();
  if (anyElement(zeroBandsGiveZero)) {
    ME far = hn::And(hn::Gt(sigmaY, esplat(0.0f)), hn::Lt(hn::Abs(qe), esplat(__builtin_inff())));
    const auto atMostReach = [](VF sigmaYHalf) {
      const VD reach = hn::Mul(splat(kFarOutsideSpreads), widen(sigmaYHalf));
      const VF nearest = narrow(reach);
      return hn::IfThenElse(floatMask(hn::Gt(widen(nearest), reach)),
                            hn::BitCast(DF(), hn::Sub(hn::BitCast(DI(), nearest), splat(1))), nearest);
    };
    const VF lowerReach = atMostReach(lowerOf(DE(), sigmaY));
    const VE reachAtMost = joinedOf(DE(), lowerReach, kWideElements ? atMostReach(upperOf(DE(), sigmaY)) : lowerReach);
    VE edge = hn::Add(hw, y);
    const ME positive = hn::Ge(edge, esplat(0.0f));
    for (int i = 0; i < 6; ++i) {
      const ME sameSide = hn::Not(hn::Xor(hn::Ge(edge, esplat(0.0f)), positive));
      far = hn::And(far, hn::And(sameSide, hn::Gt(hn::Abs(edge), reachAtMost)));
      edge = i == 2 ? hn::Sub(hn::Sub(edge, pl), pl) : hn::Sub(edge, st);
    }
    settled = hn::And(zeroBandsGiveZero, far);
  }

  const ME passed = hn::AndNot(settled, firstElements(count));
  const int at = next.count;
  appendKept<DEI>(next.index, at, passed, hn::Add(hn::Iota(DEI(), 0), esplat(first)));
  appendKept<DE>(next.hw, at, passed, hw);
  appendKept<DE>(next.pl, at, passed, pl);
  appendKept<DE>(next.st, at, passed, st);
  appendKept<DE>(next.y, at, passed, y);
  appendKept<DE>(next.sigmaY, at, passed, sigmaY);
  appendKept<DE>(next.qe, at, passed, qe);
  appendKept<DE>(next.x, at, passed, x);
  const VEI flags = hn::VecFromMask(DEI(), elementIntMask(zeroBandsGiveZero));
  next.count += appendKept<DEI>(next.zeroBandsGiveZero, at, passed, flags);
}

// The band between two edges of the trapezoid from their tail
// probabilities: their difference where both lie on one side of the centre
// line, what lies between them where they lie across it.
HWY_INLINE VD bandBetween(VF edge, VD P, VF nextEdge, VD nextP) {
  const MD sameSide = doubleMask(hn::Not(hn::Xor(hn::Ge(edge, splat(0.0f)), hn::Ge(nextEdge, splat(0.0f)))));
  return hn::IfThenElse(sameSide, hn::Abs(hn::Sub(nextP, P)), hn::Sub(hn::Sub(splat(1.0), P), nextP));
}

// crosswindBands, and the elements whose bands are all zero, whose amount
// is 0. The tail probabilities take a vector of element lanes at once, the
// bands (in double) a double vector's lanes at a time.
HWY_INLINE void bandStage(const BandStage& in, const PlacedElements& elements, int first, VerticalStage& next) {
  const DE de;
  const VE hw = hn::Load(de, in.hw + first), pl = hn::Load(de, in.pl + first), st = hn::Load(de, in.st + first);
  const VE y = hn::Load(de, in.y + first), sigmaY = hn::Load(de, in.sigmaY + first);
  const VE e0 = hn::Add(hw, y);
  const VE e1 = hn::Sub(e0, st);
  const VE e2 = hn::Sub(e1, st);
  const VE e3 = hn::Sub(hn::Sub(e2, pl), pl);
  const VE e4 = hn::Sub(e3, st);
  const VE e5 = hn::Sub(e4, st);
  const VE P0 = tailProbabilities(e0, sigmaY), P1 = tailProbabilities(e1, sigmaY);
  const VE P2 = tailProbabilities(e2, sigmaY), P3 = tailProbabilities(e3, sigmaY);
  const VE P4 = tailProbabilities(e4, sigmaY), P5 = tailProbabilities(e5, sigmaY);
  const VE qe = hn::Load(de, in.qe + first), x = hn::Load(de, in.x + first);
  const VEI index = hn::Load(DEI(), in.index + first);
  const VEI receptor = hn::GatherIndex(DEI(), elements.receptor, index);
  const VEI flags = hn::Load(DEI(), in.zeroBandsGiveZero + first);
  const auto passOn = [&](auto singles, auto ints, int count) {
    const auto band = [&](VE edge, VE P, VE nextEdge, VE nextP) {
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
    next.count += appendKept(next.bands, at, passed, bands);
  };
  const int count = in.count - first;
  passOn([](VE v) { return lowerOf(DE(), v); }, [](VEI v) { return lowerOf(DEI(), v); }, count);
  if constexpr (kWideElements)
    passOn([](VE v) { return upperOf(DE(), v); }, [](VEI v) { return upperOf(DEI(), v); },
           count - static_cast<int>(hn::Lanes(DF())));
}

// elementFromCrosswindFactor lane by lane, where wanted: the
// depressed-section, deposition, settling and vertical terms, with the same
// operations in the same order, across a vector of element lanes (its
// steps in double a double vector's lanes at a time). The image series
// runs until every lane has met its end. Writes each wanted lane's outcome
// to results at index.
HWY_INLINE void verticalStage(const PlumeHour& hour, const PlumeLink& link, const ReceptorColumns& receptors,
                              const VerticalStage& in, int first, ElementResult* results) {
  const DE de;
  const DD dd;
  const int count = in.count - first;
  const int half = static_cast<int>(hn::Lanes(DF()));
  ME wanted = firstElements(count);
  const VE x = hn::Load(de, in.x + first);
  const VEI receptor = hn::Load(DEI(), in.receptor + first);
  // verticalSpreadsAt, and the crosswind factor G = F0 times the bands.
  const VE sigmaZ = hn::Mul(esplat(link.az), powWide(x, link.bz));
  const VE uSigma = hn::Mul(esplat(hour.U), sigmaZ);
  const VE K = hn::Div(hn::Mul(sigmaZ, uSigma), hn::Add(x, x));
  const auto factor = [&](VF uSigmaHalf, int at) {
    const VD F0 = hn::Div(splat(kF0Numerator), widen(uSigmaHalf));
    return narrow(hn::Mul(F0, hn::Load(dd, in.bands + at)));
  };
  const VF lowerG = factor(lowerOf(DE(), uSigma), first);
  VE G = joinedOf(DE(), lowerG, kWideElements ? factor(upperOf(DE(), uSigma), first + half) : lowerG);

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
    const VF lower = section(lowerOf(DE(), G), lowerOf(DEI(), receptor));
    G = joinedOf(DE(), lower, kWideElements ? section(upperOf(DE(), G), upperOf(DEI(), receptor)) : lower);
  }
  const VE hsPlusZ = hn::GatherIndex(de, receptors.hsPlusZ, receptor);
  // depositionTerm
  ME dropped = noElements();
  VE Dp = esplat(0.0f);
  if (hour.v1 != 0) {
    const VE a = hn::Add(hn::Div(hsPlusZ, hn::Mul(sigmaZ, esplat(kSqrt2))),
                         hn::Div(hn::Mul(sigmaZ, esplat(hour.v1)), hn::Mul(K, esplat(kSqrt2))));
    dropped = hn::Gt(a, esplat(kDepositionDropAbove));
    const VE Ef = erfcApproximations(a);
    const VE t = hn::Div(hn::Mul(sigmaZ, esplat(hour.v1)), K);
    const VE v1Sqrt2Pi = hn::GatherIndex(de, receptors.v1Sqrt2Pi, receptor);
    const VE v1HsPlusZ = hn::GatherIndex(de, receptors.v1HsPlusZ, receptor);
    const VE e = expWide(hn::Add(hn::Div(v1HsPlusZ, K), hn::Mul(esplat(0.5f), hn::Mul(t, t))));
    Dp = hn::Div(hn::Mul(hn::Mul(hn::Mul(sigmaZ, v1Sqrt2Pi), e), Ef), K);
    Dp = hn::IfThenElse(hn::Lt(Dp, esplat(kDepositionMost)), Dp, esplat(kDepositionMost));  // std::min(2.0f, Dp)
  }
  const VE zMinusHs = hn::GatherIndex(de, receptors.zMinusHs, receptor);
  // settlingFactor
  ME settledToZero = noElements();
  if (hour.VS != 0) {
    const VE t = hn::Div(hn::Mul(sigmaZ, esplat(hour.VS)), K);
    const VE vsZMinusHs = hn::GatherIndex(de, receptors.vsZMinusHs, receptor);
    const VE settling =
        expWide(hn::Sub(hn::Div(hn::Neg(vsZMinusHs), hn::Add(K, K)), hn::Mul(esplat(0.125f), hn::Mul(t, t))));
    const VE settled = hn::Mul(G, settling);
    settledToZero = hn::Or(infinite(settling), hn::AndNot(infinite(G), infinite(settled)));
    G = settled;
  }
  wanted = hn::AndNot(hn::Or(dropped, settledToZero), wanted);
  // verticalTerm
  const VE b = hn::Div(esplat(-0.5f), hn::Mul(sigmaZ, sigmaZ));
  VE V;
  if (hour.k > 4 || hour.L >= 10000) {
    V = reflectionPairs(b, zMinusHs, hsPlusZ);
  } else {
    const ME wellMixed = hn::Ge(hn::Div(sigmaZ, esplat(hour.L)), esplat(kWellMixed));
    ME open = hn::AndNot(wellMixed, wanted);
    const VE V0 = reflectionPairs(b, zMinusHs, hsPlusZ);
    VE S = esplat(0.0f);
    for (int i = 1; i <= kMaxImagePairs && anyElement(open); ++i) {
      const VE Hi = esplat(static_cast<float>(2 * i) * hour.L);
      VE d = hn::Sub(zMinusHs, Hi);
      VE si = cutExponentials(hn::Mul(b, hn::Mul(d, d)));
      d = hn::Sub(hsPlusZ, Hi);
      si = hn::Add(si, cutExponentials(hn::Mul(b, hn::Mul(d, d))));
      d = hn::Add(zMinusHs, Hi);
      si = hn::Add(si, cutExponentials(hn::Mul(b, hn::Mul(d, d))));
      d = hn::Add(hsPlusZ, Hi);
      si = hn::Add(si, cutExponentials(hn::Mul(b, hn::Mul(d, d))));
      S = hn::IfThenElse(open, hn::Add(S, si), S);
      open = hn::AndNot(hn::Le(hn::Abs(si), esplat(kImageSeriesEnd)), open);
    }
    V = hn::IfThenElse(wellMixed, hn::Div(hn::Mul(esplat(kWellMixedScale), sigmaZ), esplat(hour.L)), hn::Add(S, V0));
  }
  const VE amount = hn::IfThenElseZero(hn::Not(settledToZero), hn::Mul(G, hn::Sub(V, Dp)));

  alignas(64) float amounts[kMaxWideLanes];
  alignas(64) std::int32_t droppedFlags[kMaxWideLanes];
  hn::Store(amount, de, amounts);
  hn::Store(hn::VecFromMask(DEI(), elementIntMask(dropped)), DEI(), droppedFlags);
  for (int i = 0; i < static_cast<int>(hn::Lanes(de)) && i < count; ++i)
    results[in.index[first + i]] = droppedFlags[i] != 0 ? ElementResult{ElementOutcome::dropped, 0.0f}
                                                        : ElementResult{ElementOutcome::amount, amounts[i]};
}

// ElementLanes (element_lanes.h).
void elementLanes(const PlumeHour& hour, const PlumeLink& link, const ReceptorColumns& receptors, int /*receptorCount*/,
                  const PlacedElements& elements, int count, ElementResult* results) {
  const int wideLanes = static_cast<int>(hn::Lanes(DE()));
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
      bandStage(bandsToFind, elements, first, verticalsToFind);
    verticalsToFind.padLastLanes();
    for (int first = 0; first < verticalsToFind.count; first += wideLanes)
      verticalStage(hour, link, receptors, verticalsToFind, first, results);
  }
}

}  // namespace HWY_NAMESPACE
}  // namespace tarnwick
HWY_AFTER_NAMESPACE();

#endif  // TARNWICK_ELEMENT_LANES_INL_H_
