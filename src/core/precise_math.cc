#include "core/precise_math.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "core/elementary_math.h"

namespace {

// A double-double: the value hi + lo with |lo| at most half an ulp of hi.
struct Wide {
  double hi, lo;
};

Wide quickSum(double a, double b) {  // |a| >= |b|
  const double s = a + b;
  return {s, b - (s - a)};
}

Wide exactSum(double a, double b) {
  const double s = a + b;
  const double bPart = s - a;
  return {s, (a - (s - bPart)) + (b - bPart)};
}

Wide exactProduct(double a, double b) {
  const double p = a * b;
  return {p, exactMulAdd(a, b, -p)};
}

Wide operator+(Wide a, Wide b) {
  const Wide s = exactSum(a.hi, b.hi);
  const Wide t = exactSum(a.lo, b.lo);
  const Wide u = quickSum(s.hi, s.lo + t.hi);
  return quickSum(u.hi, u.lo + t.lo);
}

Wide operator-(Wide a) { return {-a.hi, -a.lo}; }

Wide operator*(Wide a, Wide b) {
  const Wide p = exactProduct(a.hi, b.hi);
  return quickSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

Wide operator/(Wide a, Wide b) {
  // A first quotient, and the remainder's quotient as its correction.
  const double q1 = a.hi / b.hi;
  const Wide r = a + -(b * Wide{q1, 0});
  const double q2 = r.hi / b.hi;
  const Wide r2 = r + -(b * Wide{q2, 0});
  return quickSum(q1, q2) + Wide{r2.hi / b.hi, 0};
}

double rounded(Wide a) { return a.hi + a.lo; }

// Taylor coefficients: (-1)^k / (2k + 1)! and (-1)^k / (2k)! for k = 1 .. 20,
// enough below 2 in magnitude.
constexpr Wide kSineTerms[] = {
    {-0x1.5555555555555p-3, -0x1.5555555555555p-57}, {0x1.1111111111111p-7, 0x1.1111111111111p-63},
    {-0x1.a01a01a01a01ap-13, -0x1.a01a01a01a01ap-73}, {0x1.71de3a556c734p-19, -0x1.c154f8ddc6c00p-73},
    {-0x1.ae64567f544e4p-26, 0x1.c062e06d1f209p-80}, {0x1.6124613a86d09p-33, 0x1.f28e0cc748ebep-87},
    {-0x1.ae7f3e733b81fp-41, -0x1.1d8656b0ee8cbp-97}, {0x1.952c77030ad4ap-49, 0x1.ac981465ddc6cp-103},
    {-0x1.2f49b46814157p-57, -0x1.2650f61dbdcb4p-112}, {0x1.71b8ef6dcf572p-66, -0x1.d043ae40c4647p-120},
    {-0x1.761b41316381ap-75, 0x1.3423c7d91404fp-130}, {0x1.3f3ccdd165fa9p-84, -0x1.58ddadf344487p-139},
    {-0x1.d1ab1c2dccea3p-94, -0x1.054d0c78aea14p-149}, {0x1.259f98b4358adp-103, 0x1.eaf8c39dd9bc5p-157},
    {-0x1.434d2e783f5bcp-113, -0x1.0b87b91be9affp-167}, {0x1.3981254dd0d52p-123, -0x1.2b1f4c8015a2fp-177},
    {-0x1.0dc59c716d91fp-133, -0x1.419e3fad3f031p-188}, {0x1.9ec8d1c94e85bp-144, -0x1.670e9d4784ec6p-201},
    {-0x1.1e99449a4bacep-154, 0x1.fefbb89514b3cp-210}, {0x1.65e61c39d0241p-165, -0x1.c0ed181727269p-220}};
constexpr Wide kCosineTerms[] = {
    {-0x1.0000000000000p-1, 0x0.0p+0}, {0x1.5555555555555p-5, 0x1.5555555555555p-59},
    {-0x1.6c16c16c16c17p-10, 0x1.f49f49f49f49fp-65}, {0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01ap-76},
    {-0x1.27e4fb7789f5cp-22, -0x1.cbbc05b4fa99ap-76}, {0x1.1eed8eff8d898p-29, -0x1.2aec959e14c06p-83},
    {-0x1.93974a8c07c9dp-37, -0x1.05d6f8a2efd1fp-92}, {0x1.ae7f3e733b81fp-45, 0x1.1d8656b0ee8cbp-101},
    {-0x1.6827863b97d97p-53, -0x1.eec01221a8b0bp-107}, {0x1.e542ba4020225p-62, 0x1.ea72b4afe3c2fp-120},
    {-0x1.0ce396db7f853p-70, 0x1.aebcdbd20331cp-124}, {0x1.f2cf01972f578p-80, -0x1.9ada5fcc1ab14p-135},
    {-0x1.88e85fc6a4e5ap-89, 0x1.71c37ebd16540p-143}, {0x1.0a18a2635085dp-98, 0x1.b9e2e28e1aa54p-153},
    {-0x1.3932c5047d60ep-108, -0x1.832b7b530a627p-162}, {0x1.434d2e783f5bcp-118, 0x1.0b87b91be9affp-172},
    {-0x1.2710231c0fd7ap-128, -0x1.3f8a2b4af9d6bp-184}, {0x1.df983290c2ca9p-139, 0x1.5835c6895393bp-194},
    {-0x1.5d4acb9c0c3abp-149, 0x1.6ec2c8f5b13b2p-205}, {0x1.ca8ed42a12ae3p-160, 0x1.a07244abad2abp-224}};

// asin t = t (1 + sum a_k t^2k), a_k = (2k)! / (4^k k!^2 (2k + 1)): the first
// 19 in double-double, the rest (up to k = 55, enough for |t| <= 1/2) in double.
constexpr Wide kArcSineTerms[] = {
    {0x1.5555555555555p-3, 0x1.5555555555555p-57}, {0x1.3333333333333p-4, 0x1.999999999999ap-59},
    {0x1.6db6db6db6db7p-5, -0x1.2492492492492p-60}, {0x1.f1c71c71c71c7p-6, 0x1.c71c71c71c71cp-62},
    {0x1.6e8ba2e8ba2e9p-6, -0x1.1745d1745d174p-60}, {0x1.1c4ec4ec4ec4fp-6, -0x1.d89d89d89d89ep-61},
    {0x1.c99999999999ap-7, -0x1.999999999999ap-61}, {0x1.7a87878787878p-7, 0x1.e1e1e1e1e1e1ep-61},
    {0x1.3fde50d79435ep-7, 0x1.435e50d79435ep-61}, {0x1.12ef3cf3cf3cfp-7, 0x1.e79e79e79e79ep-62},
    {0x1.df3bd37a6f4dfp-8, -0x1.90b21642c8591p-62}, {0x1.a6863d70a3d71p-8, -0x1.70a3d70a3d70ap-62},
    {0x1.782dda12f684cp-8, -0x1.2f684bda12f68p-63}, {0x1.51ba308d3dcb1p-8, -0x1.cb08d3dcb08d4p-62},
    {0x1.31683bdef7bdfp-8, -0x1.0842108421084p-65}, {0x1.15ee9d45d1746p-8, -0x1.745d1745d1746p-63},
    {0x1.fcaf8fb6db6dbp-9, 0x1.b6db6db6db6dbp-63}, {0x1.d3d2a8e0dd67dp-9, -0x1.d67c8a60dd67dp-63},
    {0x1.b026f57b13b14p-9, -0x1.3b13b13b13b14p-63}};
constexpr double kArcSineTail[] = {
    0x1.90cb77f60c7cep-9, 0x1.750de64d7d05fp-9, 0x1.5c5f56efaaaabp-9, 0x1.464c0950f7d47p-9,
    0x1.3275586c5f2f0p-9, 0x1.208d3570ae5a6p-9, 0x1.1052bc5fa960ap-9, 0x1.018f963c229bfp-9,
    0x1.e82be60d9127ep-10, 0x1.cf7dea5b6e830p-10, 0x1.b8d2e5667ce6cp-10, 0x1.a3f1ef82137eep-10,
    0x1.90a9f747db95dp-10, 0x1.7ed079ed4c037p-10, 0x1.6e40790442038p-10, 0x1.5ed9a0bd901b6p-10,
    0x1.507f94c2470bdp-10, 0x1.43195bf54e5d7p-10, 0x1.3690e51f04536p-10, 0x1.2ad29fcd49d54p-10,
    0x1.1fcd25ae4a26ep-10, 0x1.1570f16ece10ap-10, 0x1.0bb020bc1eaa0p-10, 0x1.027e3f7fcd8bfp-10,
    0x1.f3a03591c2915p-11, 0x1.e337343f5c1f5p-11, 0x1.d3af3c78ce2e4p-11, 0x1.c4f7c88f08b5ep-11,
    0x1.b701d9e1f038ep-11, 0x1.a9bfcd93a26fdp-11, 0x1.9d2536c99619ap-11, 0x1.9126bdad380c3p-11,
    0x1.85ba027ef48d7p-11, 0x1.7ad5842a041b9p-11, 0x1.707089ddf7dc4p-11, 0x1.66830f45c9d3fp-11};

constexpr Wide kHalfPi = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
constexpr Wide kPi = {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53};
// pi/2 in three parts, the first two of 33 bits (n times either is exact
// for n below 2^20), and 2/pi.
constexpr double kHalfPiParts[3] = {0x1.921fb54400000p+0, 0x1.0b4611a600000p-34, 0x1.3198a2e037073p-69};
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;

template <std::size_t N>
Wide polynomial(const Wide (&terms)[N], Wide x2) {
  Wide p = terms[N - 1];
  for (std::size_t k = N - 1; k-- > 0;) p = p * x2 + terms[k];
  return p * x2;
}

// sin r and cos r for |r| up to 2.
Wide sineOf(Wide r) { return r + r * polynomial(kSineTerms, r * r); }
Wide cosineOf(Wide r) { return Wide{1, 0} + polynomial(kCosineTerms, r * r); }

// x = n pi/2 + r: r, and n's last two bits.
Wide reduced(double x, int& quadrant) {
  if (std::fabs(x) <= 2) {
    quadrant = 0;
    return {x, 0};
  }
  const double n = std::nearbyint(x * kTwoOverPi);
  quadrant = static_cast<int>(static_cast<std::int64_t>(std::fmod(n, 4.0)) & 3);
  const Wide first = exactSum(x - n * kHalfPiParts[0], -n * kHalfPiParts[1]);
  return first + -exactProduct(n, kHalfPiParts[2]);
}

bool isFinite(double x) { return std::fabs(x) <= 0x1.fffffffffffffp1023; }

// The sine (cosine false) or cosine of x, before its rounding.
Wide sineOrCosine(double x, bool cosine) {
  int quadrant;
  const Wide r = reduced(x, quadrant);
  quadrant = (quadrant + (cosine ? 1 : 0)) & 3;
  const Wide v = quadrant & 1 ? cosineOf(r) : sineOf(r);
  return quadrant & 2 ? -v : v;
}

// asin t for |t| <= 1/2.
Wide arcSine(Wide t) {
  const Wide t2 = t * t;
  double tail = 0;
  for (std::size_t k = std::size(kArcSineTail); k-- > 0;) tail = (tail + kArcSineTail[k]) * t2.hi;
  // The tail carries one more t^2 than the head's terms see.
  Wide p = Wide{tail, 0} + kArcSineTerms[std::size(kArcSineTerms) - 1];
  for (std::size_t k = std::size(kArcSineTerms) - 1; k-- > 0;) p = p * t2 + kArcSineTerms[k];
  return t + t * (p * t2);
}

}  // namespace

double preciseSin(double x) {
  if (!isFinite(x)) return x - x;
  if (x == 0) return x;
  return rounded(sineOrCosine(x, false));
}

double preciseCos(double x) {
  if (!isFinite(x)) return x - x;
  return rounded(sineOrCosine(x, true));
}

double preciseTan(double x) {
  if (!isFinite(x)) return x - x;
  if (x == 0) return x;
  return rounded(sineOrCosine(x, false) / sineOrCosine(x, true));
}

namespace {

// acos a for a in (1/2, 1]: 2 asin t with t = sqrt((1 - a) / 2), 1 - a
// exact, t to double-double.
Wide arcCosineAboveHalf(double a) {
  const double h = (1 - a) / 2;
  const double s = std::sqrt(h);
  const Wide t = s == 0 ? Wide{0, 0} : quickSum(s, exactMulAdd(-s, s, h) / (2 * s));
  const Wide half = arcSine(t);
  return half + half;
}

}  // namespace

double preciseAsin(double x) {
  if (std::isnan(x)) return x + x;
  if (std::fabs(x) > 1) return (x - x) / (x - x);
  const double a = std::fabs(x);
  if (a == 0) return x;
  const Wide v = a <= 0.5 ? arcSine({a, 0}) : kHalfPi + -arcCosineAboveHalf(a);
  return rounded(x < 0 ? -v : v);
}

double preciseAcos(double x) {
  if (std::isnan(x)) return x + x;
  if (std::fabs(x) > 1) return (x - x) / (x - x);
  const double a = std::fabs(x);
  const Wide v = a <= 0.5 ? kHalfPi + -arcSine({a, 0}) : arcCosineAboveHalf(a);
  return rounded(x < 0 ? kPi + -v : v);
}

namespace {

// sin r and cos r for |r| up to pi/4 in plain double arithmetic: the Taylor
// sums to r^19 and r^20 (the next terms lie below 2^-70 of the value).
double quickSine(double r) {
  const double r2 = r * r;
  double p = kSineTerms[8].hi;
  for (int k = 7; k >= 0; --k) p = p * r2 + kSineTerms[k].hi;
  return r + r * (p * r2);
}

double quickCosine(double r) {
  const double r2 = r * r;
  double p = kCosineTerms[9].hi;
  for (int k = 8; k >= 0; --k) p = p * r2 + kCosineTerms[k].hi;
  return 1 + p * r2;
}

constexpr double kQuarterPi = 0x1.921fb54442d18p-1;

// sin x and cos x for x in [0, pi/2], each within a few units in the last
// place: beyond pi/4 as the cosine and sine of pi/2 - x (the subtraction
// exact there, then pi/2's low part added), so that neither loses digits.
void quickSineCosine(double x, double& s, double& c) {
  if (x <= kQuarterPi) {
    s = quickSine(x);
    c = quickCosine(x);
  } else {
    const double r = (kHalfPi.hi - x) + kHalfPi.lo;
    s = quickCosine(r);
    c = quickSine(r);
  }
}

bool inFirstQuadrant(double x) { return x >= 0 && x <= kHalfPi.hi; }

// The float that every double within 2^-40 of y (relative) rounds to, into
// out; false when they do not all round to one float. The quick values lie
// far nearer than that to the exact ones, so when true, out is the float of
// the correctly rounded double too.
bool oneFloatNear(double y, float& out) {
  const double margin = std::fabs(y) * 0x1p-40;
  const float low = static_cast<float>(y - margin);
  if (low != static_cast<float>(y + margin)) return false;
  out = low;
  return true;
}

}  // namespace

AngleTrigonometry trigonometryToFloat(double x) {
  AngleTrigonometry t;
  double s = 0, c = 1;
  const bool quick = inFirstQuadrant(x);
  if (quick) quickSineCosine(x, s, c);
  if (!(quick && oneFloatNear(s, t.sin))) t.sin = static_cast<float>(preciseSin(x));
  if (!(quick && oneFloatNear(c, t.cos))) t.cos = static_cast<float>(preciseCos(x));
  if (!(quick && x < kHalfPi.hi && oneFloatNear(s / c, t.tan))) t.tan = static_cast<float>(preciseTan(x));
  return t;
}

double quickTan(double x) {
  if (!(x > 0 && x < kHalfPi.hi)) return preciseTan(x);
  double s, c;
  quickSineCosine(x, s, c);
  return s / c;
}
