/*
 * Turns an hour's weather, a link and a receptor into the values the element sums start from.
 * setupHour comes first, setupLink builds on its result, and setupReceptor needs both. Distances
 * go through alongLink, which places a point relative to the link's line; setupReceptor uses it a
 * second time, on a point moved downwind, to learn the receptor's side and the link's downwind
 * end. Nothing is kept between calls.
 */
#include "dispersion/link_plume_setup.h"

#include <algorithm>
#include <cmath>

#include "core/elementary_math.h"
#include "core/precise_math.h"
#include "core/run_state.h"
#include "dispersion/element_ladder.h"

// Single precision unless a value is declared double; the logarithm, sine
// and cosine of a float are those of single precision.

namespace {

constexpr float kDegreesToRadians = 0.01745329f;
constexpr float kLnDistanceRatio = 9.2103405f;  // ln(10000 m / 1 m)

// Squared distance summed in single precision, then widened.
double squaredDistance(float x, float y, float px, float py) {
  const float dx = x - px;
  const float dy = y - py;
  return static_cast<double>(dx * dx + dy * dy);
}

// Along-link geometry of a point, in double precision.
AlongLink alongLink(const LinkSetup& link, float x, float y) {
  const double a2 = squaredDistance(x, y, link.X1, link.Y1);
  const double b2 = squaredDistance(x, y, link.X2, link.Y2);
  const double L = link.LENGTH;
  // Needs LENGTH above 0. For ends (0, 0) and (100, 0) and the point (30, 40), s = (6500 - 10000 -
  // 2500) / 200 = -30 and p0 = 40.
  const double s = (b2 - L * L - a2) / (2 * L);
  // Rounding can leave s * s above a2 for a point on the line; the test then gives 0, not the root
  // of a negative number.
  const double p0 = a2 > s * s ? std::sqrt(a2 - s * s) : 0.0;
  return {s, p0};
}

float effectiveReceptorHeight(const LinkSetup& link, float Z, double absP) {
  if (!link.adjustsReceptor) return Z;
  const float w = link.plume.w;
  const float H = link.plume.H;
  const float absH = std::fabs(H);
  // When H is 0 this catches every distance from w outward, so the division by absH is not
  // reached. With w = 10 and H = 4, absP = 14 gives fraction 0.5 and Z - 2.
  if (absP >= w + 2 * absH) return Z;
  if (absP <= w) return Z - H;
  // On the embankment or cut slope: the fraction is formed in double precision.
  const double fraction = 1 - (absP - w) / (2 * static_cast<double>(absH));
  return static_cast<float>(static_cast<double>(Z) - static_cast<double>(H) * fraction);
}

double rampFactor(const LinkSetup& link, double absP) {
  const double delta = link.plume.delta;
  const double w = link.plume.w;
  // Falls linearly from delta at absP = w to 1 at w + 3 * |H|.
  return delta - (delta - 1) * (absP - w) / (-3 * static_cast<double>(link.plume.H));
}

}  // namespace

HourSetup setupHour(const RunState& state) {
  const MetHour& met = state.met;
  const DispersionCoefficients& d = state.dispersion;
  const int k = met.stabilityClass;
  HourSetup h;
  h.WD = met.windDirection;
  // Turns a clockwise bearing into an angle from the X axis: 90 gives 360 degrees, motion along
  // +X.
  const float A = (450 - met.windDirection) * kDegreesToRadians;
  h.cosA = ownCos(A);
  h.sinA = ownSin(A);
  // The same power for every link, so taken once.
  h.Tf = ownPow(state.ATIM / 30, 0.2f);
  h.lnSigmaZ10k = d.lnSigmaZ10k[k];
  h.plume.U = met.windSpeed;
  h.plume.k = k;
  h.plume.L = met.mixHeight;
  h.plume.ay = d.sigmaYCoef[k];
  h.plume.by = d.sigmaYExp[k];
  // Borrowed from state.dispersion, which must outlive the set-up.
  if (!d.lateralReachBounds[k].empty()) h.plume.reachBounds = d.lateralReachBounds[k].data();
  h.plume.VS = d.VS;
  h.plume.v1 = d.netDepositionVelocity;
  return h;
}

float windLinkAngle(float WD, float BRG) {
  float theta = std::fabs(WD - BRG);
  // Folds the difference to 0 to 90: 340 gives 20, 190 gives 10, 120 gives 60.
  if (theta > 90) theta = theta >= 270 ? std::fabs(theta - 360) : std::fabs(theta - 180);
  return theta;
}

// Returns table entries unchanged, because ladderIndex looks the ladder up by this value.
float growthRatio(float theta) {
  if (theta < 20) return kGrowthRatios[0];
  if (theta < 50) return kGrowthRatios[1];
  if (theta < 70) return kGrowthRatios[2];
  return kGrowthRatios[3];
}

LinkSetup setupLink(const HourSetup& hour, const Link& link, const LinkHour& linkHour) {
  LinkSetup ls;
  ls.X1 = link.X1;
  ls.Y1 = link.Y1;
  ls.X2 = link.X2;
  ls.Y2 = link.Y2;
  ls.LENGTH = link.LENGTH;
  ls.W = link.W;
  // Type codes are exact and case-sensitive.
  const bool depressedOrFill = link.TYPE == "DP" || link.TYPE == "FL";
  ls.adjustsReceptor = !(link.TYPE == "AG" || link.TYPE == "BR");

  PlumeLink& p = ls.plume;
  p.q = (linkHour.VPH * 0.1726f) * linkHour.EF;
  p.w = 0.5f * link.W;
  p.hs = depressedOrFill ? 0.0f : link.H;
  p.H = link.H;
  const float theta = windLinkAngle(hour.WD, link.BRG);
  ls.g = growthRatio(theta);
  // The bounds keep the tangent finite at 90 degrees and the sine above 0 at 0 degrees.
  p.alpha = std::max(std::min(theta * kDegreesToRadians, kAlphaMax), kAlphaMin);
  // Trigonometry of alpha in double, rounded to single.
  const double alphaD = p.alpha;
  const AngleTrigonometry trig = trigonometryToFloat(alphaD);
  p.sinAlpha = trig.sin;
  p.cosAlpha = trig.cos;
  p.tanAlpha = trig.tan;
  p.delta = link.H < -1.5f ? 0.72f * ownPow(std::fabs(link.H), 0.83f) : 1.0f;

  const float U = hour.plume.U;
  const float s0 = ((p.w * p.delta) / U * 0.11f + 1.8f) * hour.Tf;
  const float lnS0 = ownLog(s0);
  const float lnW = ownLog(p.w);
  // az and bz define a power curve through s0 at distance w and the class's value at 10000 m.
  p.bz = (hour.lnSigmaZ10k - lnS0) / (kLnDistanceRatio - lnW);
  p.az = ownExp(0.5f * ((lnS0 + hour.lnSigmaZ10k) - p.bz * (lnW + kLnDistanceRatio)));
  completePlumeLink(p);
  p.zeroBandsGiveZero = zeroBandsGiveZeroAmount(hour.plume, p);
  return ls;
}

AlongLink receptorFoot(const LinkSetup& link, const Receptor& receptor) {
  return alongLink(link, receptor.X, receptor.Y);
}

ReceptorSetup setupReceptor(const HourSetup& hour, const LinkSetup& link, const Receptor& receptor) {
  return setupReceptor(hour, link, receptor, receptorFoot(link, receptor));
}

// setupReceptorLanes repeats this arithmetic, so a change here must be made there too.
ReceptorSetup setupReceptor(const HourSetup& hour, const LinkSetup& link, const Receptor& receptor,
                            const AlongLink& at) {
  // Probe point: the receptor moved downwind by its distance from the line (1 m on the line).
  const float d = at.p0 == 0 ? 1.0f : static_cast<float>(at.p0);
  // A step of zero would leave probe.s equal to at.s and hide the wind's direction along the link.
  const AlongLink probe = alongLink(link, receptor.X + d * hour.cosA, receptor.Y + d * hour.sinA);

  // Negative on the upwind side, where the step brings the probe nearer the line.
  const double p = at.p0 > probe.p0 ? -at.p0 : at.p0;
  ReceptorSetup rs;
  // The foot is u = 0: s = -30 and LENGTH = 100 give -70 and 30 here, -30 and 70 otherwise.
  if (probe.s - at.s < 0) {  // end 2 is the downwind end
    rs.uDn = static_cast<float>(-(at.s + link.LENGTH));
    rs.uUp = static_cast<float>(-at.s);
  } else {
    rs.uDn = static_cast<float>(at.s);
    rs.uUp = static_cast<float>(at.s + link.LENGTH);
  }
  const double absP = std::fabs(p);
  const float z = effectiveReceptorHeight(link, receptor.Z, absP);
  const double ramp = link.plume.H < -1.5f ? rampFactor(link, absP) : 1.0;
  rs.plume = makePlumeReceptor(hour.plume, link.plume, p, z, ramp);
  return rs;
}
