// The receptors' set-up for a link across the lanes, each lane one
// receptor: setupReceptor with the receptor's foot known, in the same
// operations and order (included from lane_kernels.cc once per instruction
// set).

#if defined(TARNWICK_RECEPTOR_LANES_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef TARNWICK_RECEPTOR_LANES_INL_H_
#undef TARNWICK_RECEPTOR_LANES_INL_H_
#else
#define TARNWICK_RECEPTOR_LANES_INL_H_
#endif

#include "dispersion/element_lanes.h"
#include "dispersion/lane_basics-inl.h"

HWY_BEFORE_NAMESPACE();
namespace tarnwick {
namespace HWY_NAMESPACE {

// A vector's worth of receptors from places (lanes beyond count repeat the
// last), set up as setupReceptor sets them up one at a time.
HWY_INLINE void setupReceptorLanes(const HourSetup& hour, const LinkSetup& link, const ReceptorPlace* places,
                                   int count, ReceptorSetup* out) {
  const DF df;
  const int lanes = static_cast<int>(hn::Lanes(df));
  alignas(64) float inX[kMaxLanes], inY[kMaxLanes], inZ[kMaxLanes];
  alignas(64) double inS[kMaxLanes], inP0[kMaxLanes];
  for (int i = 0; i < lanes; ++i) {
    const ReceptorPlace& place = places[i < count ? i : count - 1];
    inX[i] = place.X;
    inY[i] = place.Y;
    inZ[i] = place.Z;
    inS[i] = place.foot.s;
    inP0[i] = place.foot.p0;
  }
  const DD dd;
  const VF X = hn::Load(df, inX), Y = hn::Load(df, inY), Z = hn::Load(df, inZ);
  const VD s = hn::Load(dd, inS), p0 = hn::Load(dd, inP0);
  // Probe point: the receptor moved downwind by its distance from the line (1 m on the line).
  const VF d = hn::IfThenElse(floatMask(hn::Eq(p0, splat(0.0))), splat(1.0f), narrow(p0));
  const VF px = hn::Add(X, hn::Mul(d, splat(hour.cosA))), py = hn::Add(Y, hn::Mul(d, splat(hour.sinA)));
  // The probe's place along the link, in double precision from single-precision squares.
  VF dx = hn::Sub(px, splat(link.X1)), dy = hn::Sub(py, splat(link.Y1));
  const VD a2 = widen(hn::Add(hn::Mul(dx, dx), hn::Mul(dy, dy)));
  dx = hn::Sub(px, splat(link.X2));
  dy = hn::Sub(py, splat(link.Y2));
  const VD b2 = widen(hn::Add(hn::Mul(dx, dx), hn::Mul(dy, dy)));
  const VD L = splat(link.LENGTH);
  const VD probeS = hn::Div(hn::Sub(hn::Sub(b2, hn::Mul(L, L)), a2), hn::Mul(splat(2.0), L));
  const MD offLine = hn::Gt(a2, hn::Mul(probeS, probeS));
  const VD probeP0 = hn::IfThenElseZero(offLine, hn::Sqrt(hn::IfThenElseZero(offLine, hn::Sub(a2, hn::Mul(probeS, probeS)))));

  const VD p = hn::IfThenElse(hn::Gt(p0, probeP0), hn::Neg(p0), p0);
  const MF end2Downwind = floatMask(hn::Lt(hn::Sub(probeS, s), splat(0.0)));
  const VF uDn = hn::IfThenElse(end2Downwind, narrow(hn::Neg(hn::Add(s, L))), narrow(s));
  const VF uUp = hn::IfThenElse(end2Downwind, narrow(hn::Neg(s)), narrow(hn::Add(s, L)));
  const VD absP = hn::Abs(p);

  // Effective receptor height (effectiveReceptorHeight).
  VF z = Z;
  const PlumeLink& plume = link.plume;
  if (link.adjustsReceptor) {
    const float absH = __builtin_fabsf(plume.H);
    const VD w = splat(static_cast<double>(plume.w));
    const MF beyondSlope = floatMask(hn::Ge(absP, splat(static_cast<double>(plume.w + 2.0f * absH))));
    const MF onLink = floatMask(hn::Le(absP, w));
    const VD fraction = hn::Sub(splat(1.0), hn::Div(hn::Sub(absP, w), splat(2.0 * static_cast<double>(absH))));
    const VF onSlope = narrow(hn::Sub(widen(Z), hn::Mul(splat(static_cast<double>(plume.H)), fraction)));
    z = hn::IfThenElse(beyondSlope, Z, hn::IfThenElse(onLink, hn::Sub(Z, splat(plume.H)), onSlope));
  }
  VD ramp = splat(1.0);
  if (plume.H < -1.5f) {  // rampFactor
    const VD delta = splat(static_cast<double>(plume.delta));
    ramp = hn::Sub(delta, hn::Div(hn::Mul(hn::Sub(delta, splat(1.0)), hn::Sub(absP, splat(static_cast<double>(plume.w)))),
                                  splat(-3.0 * static_cast<double>(plume.H))));
  }
  // makePlumeReceptor
  const VD pTan = hn::Mul(p, splat(static_cast<double>(plume.tanAlpha)));
  const VD pSquared = hn::Mul(p, p);
  const VF hsPlusZ = hn::Add(splat(plume.hs), z);
  const VF v1HsPlusZ = hn::Mul(splat(hour.plume.v1), hsPlusZ);
  const VF zMinusHs = hn::Sub(z, splat(plume.hs));
  const VF vsZMinusHs = hn::Mul(splat(hour.plume.VS), zMinusHs);
  const float v1Sqrt2Pi = hour.plume.v1 * kSqrt2Pi;

  alignas(64) float oUDn[kMaxLanes], oUUp[kMaxLanes], oZ[kMaxLanes], oHsPlusZ[kMaxLanes], oV1HsPlusZ[kMaxLanes],
      oZMinusHs[kMaxLanes], oVsZMinusHs[kMaxLanes];
  alignas(64) double oP[kMaxLanes], oAbsP[kMaxLanes], oPTan[kMaxLanes], oPSquared[kMaxLanes], oRamp[kMaxLanes];
  hn::Store(uDn, df, oUDn);
  hn::Store(uUp, df, oUUp);
  hn::Store(z, df, oZ);
  hn::Store(hsPlusZ, df, oHsPlusZ);
  hn::Store(v1HsPlusZ, df, oV1HsPlusZ);
  hn::Store(zMinusHs, df, oZMinusHs);
  hn::Store(vsZMinusHs, df, oVsZMinusHs);
  hn::Store(p, dd, oP);
  hn::Store(absP, dd, oAbsP);
  hn::Store(pTan, dd, oPTan);
  hn::Store(pSquared, dd, oPSquared);
  hn::Store(ramp, dd, oRamp);
  for (int i = 0; i < lanes && i < count; ++i) {
    ReceptorSetup& r = out[i];
    r.uDn = oUDn[i];
    r.uUp = oUUp[i];
    PlumeReceptor& q = r.plume;
    q.p = oP[i];
    q.absP = oAbsP[i];
    q.pTan = oPTan[i];
    q.pSquared = oPSquared[i];
    q.z = oZ[i];
    q.rampFactor = oRamp[i];
    q.v1Sqrt2Pi = v1Sqrt2Pi;
    q.hsPlusZ = oHsPlusZ[i];
    q.v1HsPlusZ = oV1HsPlusZ[i];
    q.zMinusHs = oZMinusHs[i];
    q.vsZMinusHs = oVsZMinusHs[i];
  }
}

// ReceptorLanes (element_lanes.h).
void receptorLanes(const HourSetup& hour, const LinkSetup& link, const ReceptorPlace* places, int count,
                   ReceptorSetup* receptors) {
  const int lanes = static_cast<int>(hn::Lanes(DF()));
  for (int first = 0; first < count; first += lanes)
    setupReceptorLanes(hour, link, places + first, count - first, receptors + first);
}

}  // namespace HWY_NAMESPACE
}  // namespace tarnwick
HWY_AFTER_NAMESPACE();

#endif  // TARNWICK_RECEPTOR_LANES_INL_H_
