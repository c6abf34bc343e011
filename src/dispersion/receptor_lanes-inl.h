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

// The receptors' places in columns, each with room for a vector past the
// last receptor; their set-ups go to the kernels' shared columns
// (ReceptorColumns). The columns are filled for every receptor before any
// is loaded as a vector: a vector loaded from lanes just written one at a
// time waits for the writes to reach the cache.
struct ReceptorPlaceColumns {
  alignas(64) float X[kMaxReceptors + kMaxLanes], Y[kMaxReceptors + kMaxLanes], Z[kMaxReceptors + kMaxLanes];
  alignas(64) double s[kMaxReceptors + kMaxLanes], p0[kMaxReceptors + kMaxLanes];
};
// A vector's worth of receptors from column index first on, set up as
// setupReceptor sets them up one at a time.
HWY_INLINE void setupReceptorLanes(const HourSetup& hour, const LinkSetup& link, const ReceptorPlaceColumns& in,
                                   int first, ReceptorColumns& out) {
  const DF df;
  const DD dd;
  const VF X = hn::LoadU(df, in.X + first), Y = hn::LoadU(df, in.Y + first), Z = hn::LoadU(df, in.Z + first);
  const VD s = hn::LoadU(dd, in.s + first), p0 = hn::LoadU(dd, in.p0 + first);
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
  hn::StoreU(uDn, df, out.uDn + first);
  hn::StoreU(uUp, df, out.uUp + first);
  hn::StoreU(z, df, out.z + first);
  hn::StoreU(hsPlusZ, df, out.hsPlusZ + first);
  hn::StoreU(v1HsPlusZ, df, out.v1HsPlusZ + first);
  hn::StoreU(zMinusHs, df, out.zMinusHs + first);
  hn::StoreU(vsZMinusHs, df, out.vsZMinusHs + first);
  hn::StoreU(p, dd, out.p + first);
  hn::StoreU(absP, dd, out.absP + first);
  hn::StoreU(pTan, dd, out.pTan + first);
  hn::StoreU(pSquared, dd, out.pSquared + first);
  hn::StoreU(ramp, dd, out.rampFactor + first);
}

// ReceptorLanes (element_lanes.h).
void receptorLanes(const HourSetup& hour, const LinkSetup& link, const ReceptorPlace* places, int count,
                   ReceptorColumns& receptors) {
  const int lanes = static_cast<int>(hn::Lanes(DF()));
  ReceptorPlaceColumns in;
  // The lanes past the last receptor repeat it.
  for (int i = 0; i < count + lanes; ++i) {
    const ReceptorPlace& place = places[i < count ? i : count - 1];
    in.X[i] = place.X;
    in.Y[i] = place.Y;
    in.Z[i] = place.Z;
    in.s[i] = place.foot.s;
    in.p0[i] = place.foot.p0;
  }
  for (int first = 0; first < count; first += lanes) setupReceptorLanes(hour, link, in, first, receptors);
  const float v1Sqrt2Pi = hour.plume.v1 * kSqrt2Pi;
  for (int i = 0; i < count; ++i) receptors.v1Sqrt2Pi[i] = v1Sqrt2Pi;
}

}  // namespace HWY_NAMESPACE
}  // namespace tarnwick
HWY_AFTER_NAMESPACE();

#endif  // TARNWICK_RECEPTOR_LANES_INL_H_
