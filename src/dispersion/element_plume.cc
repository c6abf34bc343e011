#include "dispersion/element_plume.h"

#include <algorithm>
#include <cmath>

#include "core/elementary_math.h"
#include "core/precise_math.h"

// Single precision is the working precision: every std:: function below is
// called with float arguments and so takes its float overload. The few values
// formed in double precision (the downwind and crosswind distances, F0, the
// band fractions and their weighted sum, and the tangents that bound where
// the arc tangent is needed) are marked where they are formed.

namespace {

// Crosswind band sum: the trapezoid of half-width hw, plateau pl and ramp step
// st, offset by y, cut into five bands weighted 0.25, 0.75, 1, 0.75, 0.25,
// each weight times qe. The crosswind factor is F0 times this sum.
double crosswindBands(float hw, float pl, float st, float y, float sigmaY, float qe) {
  float edge[6];
  edge[0] = hw + y;
  edge[1] = edge[0] - st;
  edge[2] = edge[1] - st;
  edge[3] = edge[2] - pl - pl;
  edge[4] = edge[3] - st;
  edge[5] = edge[4] - st;
  double P[6];
  for (int i = 0; i < 6; ++i) P[i] = tailProbability(edge[i], sigmaY);
  double F[5];
  for (int i = 0; i < 5; ++i) {
    const bool sameSide = (edge[i] >= 0) == (edge[i + 1] >= 0);
    F[i] = sameSide ? std::fabs(P[i + 1] - P[i]) : 1.0 - P[i] - P[i + 1];
  }
  const double q = qe;
  // Summed from left to right, outermost band first.
  return F[0] * (0.25 * q) + F[1] * (0.75 * q) + F[2] * q + F[3] * (0.75 * q) + F[4] * (0.25 * q);
}

struct Spreads {
  float sigmaZ, K;
  double F0;
};

Spreads verticalSpreadsAt(const PlumeHour& hour, const PlumeLink& link, float x) {
  Spreads s;
  s.sigmaZ = link.az * ownPow(x, link.bz);
  const float uSigma = hour.U * s.sigmaZ;
  s.K = s.sigmaZ * uSigma / (x + x);
  s.F0 = kF0Numerator / static_cast<double>(uSigma);  // in double precision
  return s;
}

float depressedSection(const PlumeLink& link, const PlumeReceptor& r, float G) {
  if (!(link.H < -1.5f)) return G;
  const double reach = static_cast<double>(link.w) - 3.0 * static_cast<double>(link.H);
  if (!(reach > r.absP)) return G;
  if (r.absP <= link.w) return G * link.delta;
  return static_cast<float>(static_cast<double>(G) * r.rampFactor);
}

// Deposition term; false when the element is dropped (a above 5).
bool depositionTerm(const PlumeHour& hour, const PlumeReceptor& r, const Spreads& s, float& Dp) {
  Dp = 0;
  if (hour.v1 == 0) return true;
  const float a = r.hsPlusZ / (s.sigmaZ * kSqrt2) + (s.sigmaZ * hour.v1) / (s.K * kSqrt2);
  if (a > kDepositionDropAbove) return false;
  const float Ef = erfcApproximation(a);
  const float t = s.sigmaZ * hour.v1 / s.K;
  Dp = s.sigmaZ * r.v1Sqrt2Pi * ownExp(r.v1HsPlusZ / s.K + 0.5f * (t * t)) * Ef / s.K;
  Dp = std::min(kDepositionMost, Dp);
  return true;
}

float settlingFactor(const PlumeHour& hour, const PlumeReceptor& r, const Spreads& s) {
  const float t = s.sigmaZ * hour.VS / s.K;
  return ownExp(-r.vsZMinusHs / (s.K + s.K) - 0.125f * (t * t));
}

// True when every edge of the trapezoid lies on one side, more than five
// lateral spreads out, so that every tail probability and band is zero. The
// factor 5.00001 keeps the rounded quotient edge / sigmaY above 5.
bool farOutsideTheBands(float hw, float pl, float st, float y, float sigmaY, float qe) {
  if (!(sigmaY > 0) || !std::isfinite(qe)) return false;
  const double reach = kFarOutsideSpreads * static_cast<double>(sigmaY);
  float edge = hw + y;
  const bool positive = edge >= 0;
  for (int i = 0; i < 6; ++i) {
    if ((edge >= 0) != positive || !(std::fabs(static_cast<double>(edge)) > reach)) return false;
    edge = i == 2 ? edge - pl - pl : edge - st;  // the same edges as crosswindBands
  }
  return true;
}

float reflectionPair(float b, float d1, float d2) {
  return cutExp(b * (d1 * d1)) + cutExp(b * (d2 * d2));
}

float verticalTerm(const PlumeHour& hour, const PlumeReceptor& r, float sigmaZ) {
  const float b = -0.5f / (sigmaZ * sigmaZ);
  const float zMinusHs = r.zMinusHs, hsPlusZ = r.hsPlusZ;
  if (hour.k > 4 || hour.L >= 10000) return reflectionPair(b, zMinusHs, hsPlusZ);
  if (sigmaZ / hour.L >= kWellMixed) return kWellMixedScale * sigmaZ / hour.L;  // well mixed
  const float V0 = reflectionPair(b, zMinusHs, hsPlusZ);
  float S = 0;
  for (int i = 1; i <= kMaxImagePairs; ++i) {
    const float Hi = static_cast<float>(2 * i) * hour.L;
    float d = zMinusHs - Hi;
    float si = cutExp(b * (d * d));
    d = hsPlusZ - Hi;
    si += cutExp(b * (d * d));
    d = zMinusHs + Hi;
    si += cutExp(b * (d * d));
    d = hsPlusZ + Hi;
    si += cutExp(b * (d * d));
    S += si;
    if (std::fabs(si) <= kImageSeriesEnd) break;
  }
  return S + V0;  // the direct pair after the images
}

}  // namespace

float tailProbability(float y, float sigma) {
  const float Zt = std::fabs(y / sigma);
  if (Zt > kTailCut) return 0;
  const float T = 1 / (1 + kTailT * Zt);
  const float T2 = T * T;
  const float T3 = T2 * T;
  const float T4 = T2 * T2;
  return kTailScale * ownExp(-0.5f * Zt * Zt) *
         (T * (kTailB1 - kTailB2 * T + kTailB4 * T4) + (kTailB3 * T3 - kTailB5 * T4));
}

float cutExp(float t) { return t > kCutExpBelow ? ownExp(t) : 0.0f; }

float erfcApproximation(float a) {
  const float T = 1 / (1 + kErfcT * a);
  return ((kErfcA1 * T - kErfcA2) * T + kErfcA3) * T * ownExp(-(a * a));
}

std::vector<float> lateralReachBounds(float ay, float by) {
  std::vector<float> bounds(kReachBins);
  for (int bin = 0; bin < kReachBins; ++bin) {
    const std::uint32_t first = (kFirstReachBin + bin) << kReachBinShift;
    const float lo = std::bit_cast<float>(first), hi = std::bit_cast<float>(first + (1u << kReachBinShift) - 1);
    // x^by is monotonic, so its ends bound it over the bin; the margin of
    // 2^-12 lies far above the power's error (below 2^-22) and the
    // multiply's rounding.
    const float a = ay * ownPow(lo, by), b = ay * ownPow(hi, by);
    const auto tame = [](float s) { return s >= 0x1p-100f && s <= 0x1p100f; };  // false for not a number
    float bound = __builtin_inff();
    if (tame(a) && tame(b)) {
      const double reach = kFarOutsideSpreads * static_cast<double>(std::max(a, b)) * (1 + 0x1p-12);
      bound = static_cast<float>(reach);
      if (static_cast<double>(bound) < reach) bound = std::nextafter(bound, __builtin_inff());
    }
    bounds[bin] = bound;
  }
  return bounds;
}

void completePlumeLink(PlumeLink& link) {
  link.alphaD = link.alpha;
  link.cosAlphaD = link.cosAlpha;
  link.wOverCos = link.w / link.cosAlpha;
  link.wOverSin = link.w / link.sinAlpha;
  link.wOverTan = link.w / link.tanAlpha;
  link.wTimesTan = link.w * link.tanAlpha;
  // A bound a few units in the last place off moves no result: an m between
  // it and the exact bound has its arc tangent within the margin of the
  // exact one's, where the arc tangent decides as the bound does.
  link.mAlphaAbove = static_cast<double>(link.w) / quickTan(link.alphaD - kAtanMargin);
  link.mAlphaBelow = static_cast<double>(link.w) / quickTan(link.alphaD + kAtanMargin);
}

bool zeroBandsGiveZeroAmount(const PlumeHour& hour, const PlumeLink& link) {
  // With no deposition and no settling the amount is G x V. For x within
  // kTameXMin .. kTameXMax these ranges keep sigma-z within 1e-18 .. 1e26,
  // so F0 and V are finite and G = F0 x 0 is zero.
  const bool noDepositionOrSettling = hour.v1 == 0 && hour.VS == 0;
  const bool tameSpread = link.az >= 1e-6f && link.az <= 1e6f && link.bz >= 0 && link.bz <= 4;
  const bool tameHour = hour.U >= 1 && hour.U <= 1e6f && std::fabs(hour.L) >= 1e-3f && std::fabs(hour.L) <= 1e30f;
  return noDepositionOrSettling && tameSpread && tameHour;
}

PlumeReceptor makePlumeReceptor(const PlumeHour& hour, const PlumeLink& link, double p, float z,
                                double rampFactor) {
  PlumeReceptor r;
  r.p = p;
  r.absP = std::fabs(p);
  r.pTan = p * static_cast<double>(link.tanAlpha);
  r.pSquared = p * p;
  r.z = z;
  r.rampFactor = rampFactor;
  r.v1Sqrt2Pi = hour.v1 * kSqrt2Pi;
  r.hsPlusZ = link.hs + z;
  r.v1HsPlusZ = hour.v1 * r.hsPlusZ;
  r.zMinusHs = z - link.hs;
  r.vsZMinusHs = hour.VS * r.zMinusHs;
  return r;
}

ElementResult placedElementContribution(const PlumeHour& hour, const PlumeLink& link, const PlumeReceptor& r,
                                        const ElementPlace& place) {
  const float m = place.m, chord = place.chord;
  const double c = place.c;
  float x = place.x;
  const float hw = (m - link.wTimesTan) * link.sinAlpha + link.wOverCos;
  const float pl = std::fabs((m - link.wOverTan) * link.sinAlpha);
  const float st = (hw - pl) * 0.5f;
  float qe = link.q * chord / link.w;
  // Crosswind distance, in double precision.
  const double xd = x;
  const double crossSquared = c * c + r.pSquared - xd * xd;
  const float y = crossSquared >= 0 ? static_cast<float>(std::sqrt(crossSquared)) : 0.0f;

  if (x < chord) {  // only the part of the element upwind of the receptor counts
    qe = qe * (x + chord) / (2 * chord);
    x = (x + chord) * 0.5f;
  }

  const float sigmaY = hour.ay * ownPow(x, hour.by);
  // Where every crosswind band is zero the amount is zero whatever the
  // vertical terms, which then need not be computed.
  const bool zeroBandsGiveZero = link.zeroBandsGiveZero && x >= kTameXMin && x <= kTameXMax;
  if (zeroBandsGiveZero && farOutsideTheBands(hw, pl, st, y, sigmaY, qe)) return {ElementOutcome::amount, 0};
  const double bands = crosswindBands(hw, pl, st, y, sigmaY, qe);
  if (bands == 0 && zeroBandsGiveZero) return {ElementOutcome::amount, 0};

  const Spreads s = verticalSpreadsAt(hour, link, x);
  return elementFromCrosswindFactor(hour, link, r, static_cast<float>(s.F0 * bands), s.sigmaZ, s.K);
}

ElementResult elementFromCrosswindFactor(const PlumeHour& hour, const PlumeLink& link, const PlumeReceptor& r,
                                         float G, float sigmaZ, float K) {
  const Spreads s{sigmaZ, K, 0.0};
  G = depressedSection(link, r, G);
  float Dp = 0;
  if (!depositionTerm(hour, r, s, Dp)) return {ElementOutcome::dropped, 0};
  if (hour.VS != 0) {
    // Millimetres downwind of the element and below the source, K is so
    // small that the settling factor, or G times it, overflows: the plume has
    // not yet spread down to the receptor, so the element adds nothing.
    const float settling = settlingFactor(hour, r, s);
    const float settled = G * settling;
    if (std::isinf(settling) || (std::isinf(settled) && std::isfinite(G))) return {ElementOutcome::amount, 0};
    G = settled;
  }
  const float V = verticalTerm(hour, r, s.sigmaZ);
  return {ElementOutcome::amount, G * (V - Dp)};
}
