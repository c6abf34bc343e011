#include "core/elementary_math.h"

#include <bit>
#include <cstdint>
#include <utility>

#include "core/elementary_math_constants.h"

namespace em = elementary;

namespace {

std::uint32_t bitsOf(float v) { return std::bit_cast<std::uint32_t>(v); }
std::uint64_t bitsOf(double v) { return std::bit_cast<std::uint64_t>(v); }
float floatOf(std::uint32_t bits) { return std::bit_cast<float>(bits); }
double doubleOf(std::uint64_t bits) { return std::bit_cast<double>(bits); }

constexpr std::uint32_t kInfinityBits = 0x7f800000;
constexpr std::uint32_t kSignBit = 0x80000000;

bool isNaN(std::uint32_t bits) { return (bits & ~kSignBit) > kInfinityBits; }
bool isSignaling(std::uint32_t bits) { return isNaN(bits) && (bits & em::kQuietBit) == 0; }

// A not-a-number argument handed on, made quiet, as an arithmetic operation
// on it hands it on; any other argument as it is.
float quieted(float x) { return isNaN(bitsOf(x)) ? floatOf(bitsOf(x) | em::kQuietBit) : x; }

// x + y where one of them is not a number: the first that is, made quiet.
float nanOfSum(float x, float y) { return isNaN(bitsOf(x)) ? quieted(x) : quieted(y); }

// ---- a * b + c rounded once ----

// a * b = product + error exactly (Dekker, with Veltkamp's split of each
// factor into two halves of 26 bits), when neither overflows nor underflows.
double exactProduct(double a, double b, double& error) {
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  const double product = a * b;
  const double ta = kSplitter * a, tb = kSplitter * b;
  const double aHigh = ta - (ta - a), aLow = a - aHigh;
  const double bHigh = tb - (tb - b), bLow = b - bHigh;
  error = ((aHigh * bHigh - product) + aHigh * bLow + aLow * bHigh) + aLow * bLow;
  return product;
}

// a + b = sum + error exactly (Knuth's two-sum).
double exactSum(double a, double b, double& error) {
  const double sum = a + b;
  const double bPart = sum - a;
  error = (a - (sum - bPart)) + (b - bPart);
  return sum;
}

// a + b rounded to odd: toward zero, with the last bit set when inexact.
double sumRoundedToOdd(double a, double b) {
  double error;
  const double sum = exactSum(a, b, error);
  std::uint64_t bits = bitsOf(sum);
  // An inexact sum with an even last bit: its odd neighbour on the exact side.
  if (error != 0 && (bits & 1) == 0) bits = (error > 0) == (sum > 0) ? bits + 1 : bits - 1;
  return doubleOf(bits);
}

// Boldo and Melquiond: the exact product's high part added to c exactly,
// the two low parts added rounded to odd, then the two sums rounded once.
// Exact where every part is an ordinary double: for factors and addend
// between 2^-450 and 2^500 in magnitude every part is a whole multiple of
// 2^-1004 below 2^1002.
double mulAddInRange(double a, double b, double c) {
  double productError, sumError;
  const double product = exactProduct(a, b, productError);
  const double sum = exactSum(c, product, sumError);
  return sum + sumRoundedToOdd(sumError, productError);
}

bool inMulAddRange(double v) {
  const std::uint64_t biased = (bitsOf(v) >> 52) & 0x7ff;
  return biased >= 1023 - 450 && biased < 1023 + 500;
}

// a * b + c for finite, non-zero a, b and c, in whole numbers: the product's
// 106 bits and c's 53 each set at bit 125 of 128, the smaller shifted to the
// larger's scale with the bits shifted out kept as one sticky bit, added,
// and rounded to the double (or the subnormal) at the nearest, ties to even.
double wholeNumberMulAdd(double a, double b, double c) {
  using Wide = unsigned __int128;
  struct Scaled {
    Wide m;  // the value is +-m * 2^e
    int e;
    bool negative;
  };
  const auto scaled = [](double v) {
    const std::uint64_t bits = bitsOf(v);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    return Scaled{biased ? fraction | (std::uint64_t{1} << 52) : fraction, biased ? biased - 1075 : -1074,
                  (bits >> 63) != 0};
  };
  const auto highestBit = [](Wide m) {
    const std::uint64_t high = static_cast<std::uint64_t>(m >> 64);
    return high ? 127 - std::countl_zero(high) : 63 - std::countl_zero(static_cast<std::uint64_t>(m));
  };
  const auto toBit125 = [&](Scaled& s) {
    const int shift = 125 - highestBit(s.m);
    s.m <<= shift;
    s.e -= shift;
  };
  const Scaled sa = scaled(a), sb = scaled(b);
  Scaled p{sa.m * sb.m, sa.e + sb.e, sa.negative != sb.negative}, q = scaled(c);
  toBit125(p);
  toBit125(q);
  if (p.e < q.e || (p.e == q.e && p.m < q.m)) std::swap(p, q);
  const int gap = p.e - q.e;
  if (gap > 125) {
    q.m = 1;
  } else if (gap > 0) {
    const bool sticky = (q.m & ((Wide{1} << gap) - 1)) != 0;
    q.m = (q.m >> gap) | static_cast<Wide>(sticky);
  }
  const Wide sum = p.negative == q.negative ? p.m + q.m : p.m - q.m;
  if (sum == 0) return 0.0;
  const int top = p.e + highestBit(sum);
  const int low = top >= -1022 ? top - 52 : -1074;  // the scale of the result's last bit
  const int drop = low - p.e;
  Wide kept = 0;
  if (drop <= 0) {  // a sum of few bits, after cancellation: exact
    kept = sum << -drop;
  } else if (drop < 128) {
    kept = sum >> drop;
    const Wide rest = sum & ((Wide{1} << drop) - 1), half = Wide{1} << (drop - 1);
    if (rest > half || (rest == half && (kept & 1))) ++kept;
  }
  // kept carries its leading bit into the exponent field; a carry out of 53
  // bits moves to the next binade, and a subnormal's to the smallest normal.
  std::uint64_t bits = (static_cast<std::uint64_t>(low + 1074) << 52) + static_cast<std::uint64_t>(kept);
  if (bits >= 0x7ff0000000000000) bits = 0x7ff0000000000000;
  return doubleOf(bits | (p.negative ? std::uint64_t{1} << 63 : 0));
}

// ---- the exponential and the power ----

// y s rounded to single, y = 1 + c2 r + c1 r^2 + c0 r^3 for the cubic c.
float scaledCubic(const double (&c)[3], double r, double s) {
  const double z = exactMulAdd(c[0], r, c[1]);
  const double r2 = r * r;
  double y = exactMulAdd(c[2], r, 1.0);
  y = exactMulAdd(z, r2, y);
  return static_cast<float>(y * s);
}

// 2^(k/32), negated by the sign bias, for k in the low bits of shifted.
double powerOfTwo(std::uint64_t shifted, std::uint64_t signBias) {
  return doubleOf(em::kPowersOfTwo[shifted % 32] + ((shifted + signBias) << em::kPowerOfTwoShift));
}

// The positive normal float with bits ix (or a subnormal one scaled by 2^23,
// whose bits less 23 << 23 wrap below zero) as 2^k z, z from kLog2Offset up
// to twice it: z's subinterval i, k, and r = z / c - 1 for its centre c.
struct LogSplit {
  int i, k;
  double r;
};

LogSplit splitForLog(std::uint32_t ix) {
  const std::uint32_t offset = ix - em::kLog2Offset;
  const int i = static_cast<int>((offset >> 19) % 16);
  const std::uint32_t top = offset & 0xff800000;
  const double z = floatOf(ix - top);
  return {i, static_cast<std::int32_t>(top) >> 23, exactMulAdd(z, em::kLog2InverseC[i], -1.0)};
}

// log2 of the float with bits ix, as splitForLog takes it.
double log2Of(std::uint32_t ix) {
  const auto [i, k, r] = splitForLog(ix);
  const double y0 = em::kLog2C[i] + static_cast<double>(k);
  const double r2 = r * r;
  const double y = exactMulAdd(em::kLog2Poly[0], r, em::kLog2Poly[1]);
  const double p = exactMulAdd(em::kLog2Poly[2], r, em::kLog2Poly[3]);
  const double r4 = r2 * r2;
  double q = exactMulAdd(em::kLog2Poly[4], r, y0);
  q = exactMulAdd(p, r2, q);
  return exactMulAdd(y, r4, q);
}

// 2^t for |t| below 150, negated by the sign bias: t = k/32 + r.
float power2Of(double t, std::uint64_t signBias) {
  const double shifted = t + em::kRoundingShift32nds;
  const double kd = shifted - em::kRoundingShift32nds;
  return scaledCubic(em::kExp2Poly, t - kd, powerOfTwo(bitsOf(shifted), signBias));
}

// 0 when the bits of a non-zero finite y are not those of a whole number,
// 1 for an odd one, 2 for an even one.
int wholeNumberKind(std::uint32_t iy) {
  const int e = (iy >> 23) & 0xff;
  if (e < 0x7f) return 0;
  if (e > 0x7f + 23) return 2;
  if (iy & ((1u << (0x7f + 23 - e)) - 1)) return 0;
  if (iy & (1u << (0x7f + 23 - e))) return 1;
  return 2;
}

bool zeroInfinityOrNaN(std::uint32_t bits) { return 2 * bits - 1 >= 2 * kInfinityBits - 1; }

// x^y where y is 0, infinite or not a number.
float powerOfSpecialY(float x, float y) {
  const std::uint32_t ix = bitsOf(x), iy = bitsOf(y);
  if (2 * iy == 0) return isSignaling(ix) ? quieted(x) : 1.0f;
  if (ix == 0x3f800000) return isSignaling(iy) ? quieted(y) : 1.0f;
  if (isNaN(ix) || isNaN(iy)) return nanOfSum(x, y);
  if (2 * ix == 2 * 0x3f800000) return 1.0f;                               // -1 to an infinite power
  if ((2 * ix < 2 * 0x3f800000) == !(iy & kSignBit)) return 0.0f;          // |x| < 1 to +inf, |x| > 1 to -inf
  return floatOf(kInfinityBits);
}

// x^y where x is 0, infinite or not a number and y is none of those.
float powerOfSpecialX(float x, float y) {
  const std::uint32_t ix = bitsOf(x), iy = bitsOf(y);
  // x^2 as the sign of the result would have it, then its inverse for a negative y.
  float x2 = isNaN(ix) ? quieted(x) : x * x;
  if ((ix & kSignBit) && wholeNumberKind(iy) == 1) x2 = -x2;
  if (!(iy & kSignBit)) return x2;
  if (isNaN(ix)) return x2;
  return 1.0f / x2;
}

}  // namespace

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
// The processor's fused multiply-add, where it has one.
__attribute__((target("fma"))) double fusedMulAdd(double a, double b, double c) { return __builtin_fma(a, b, c); }
const bool kHasFusedMulAdd = __builtin_cpu_supports("fma");
#endif

}  // namespace

double exactMulAdd(double a, double b, double c) {
#if defined(__x86_64__) && defined(__GNUC__)
  if (kHasFusedMulAdd) return fusedMulAdd(a, b, c);
#elif defined(__aarch64__)
  return __builtin_fma(a, b, c);  // every ARM64 processor fuses it
#endif
  return exactMulAddBySums(a, b, c);
}

double exactMulAddBySums(double a, double b, double c) {
  // Infinities, not a number and zeros: the plain operations give the one answer.
  const auto finite = [](double v) { return ((bitsOf(v) >> 52) & 0x7ff) != 0x7ff; };
  if (!finite(a) || !finite(b)) return a * b + c;
  if (!finite(c)) return c + c;
  if (a == 0 || b == 0) return a * b + c;
  if (c == 0) return a * b;
  if (inMulAddRange(a) && inMulAddRange(b) && inMulAddRange(c)) return mulAddInRange(a, b, c);
  return wholeNumberMulAdd(a, b, c);
}

float ownExp(float x) {
  const std::uint32_t top = (bitsOf(x) >> 20) & 0x7ff;
  if (top >= em::kExpLargeTop) {  // |x| at least 88, infinite or not a number
    if (bitsOf(x) == 0xff800000) return 0.0f;
    if (top >= kInfinityBits >> 20) return quieted(x);
    if (x > em::kExpOverflowAbove) return floatOf(kInfinityBits);
    if (x < em::kExpZeroBelow) return 0.0f;
    if (x < em::kExpSmallestBelow) return floatOf(1);  // the smallest subnormal
  }
  // x / ln 2 = (k + r) / 32 with k a whole number and |r| <= 1/2.
  const double xd = x;
  const double shifted = exactMulAdd(em::kThirtyTwoOverLn2, xd, em::kRoundingShift);
  const double kd = shifted - em::kRoundingShift;
  const double r = exactMulAdd(em::kThirtyTwoOverLn2, xd, -kd);
  return scaledCubic(em::kExpPoly, r, powerOfTwo(bitsOf(shifted), 0));
}

float ownPow(float x, float y) {
  std::uint64_t signBias = 0;
  std::uint32_t ix = bitsOf(x);
  const std::uint32_t iy = bitsOf(y);
  if (ix - 0x00800000 >= kInfinityBits - 0x00800000 || zeroInfinityOrNaN(iy)) {
    if (zeroInfinityOrNaN(iy)) return powerOfSpecialY(x, y);
    if (zeroInfinityOrNaN(ix)) return powerOfSpecialX(x, y);
    if (ix & kSignBit) {  // finite x < 0: only a whole y has a result
      const int kind = wholeNumberKind(iy);
      if (kind == 0) return floatOf(em::kInvalidNaN);
      if (kind == 1) signBias = em::kPowSignBias;
      ix &= ~kSignBit;
    }
    if (ix < 0x00800000) {  // subnormal: scaled to a normal, its exponent wrapping below zero
      ix = bitsOf(x * 0x1p23f) & ~kSignBit;
      ix -= 23u << 23;
    }
  }
  const double yLog2x = static_cast<double>(y) * log2Of(ix);
  if (((bitsOf(yLog2x) >> 47) & 0xffff) >= em::kPowLargeTop) {  // |y log2 x| at least 126
    const std::uint32_t sign = signBias ? kSignBit : 0;
    if (yLog2x > em::kPowOverflowAbove) return floatOf(kInfinityBits | sign);
    if (yLog2x <= em::kPowZeroAtOrBelow) return floatOf(sign);
    if (yLog2x < em::kPowSmallestBelow) return floatOf(1 | sign);
  }
  return power2Of(yLog2x, signBias);
}

// ---- the arc tangent, in single precision throughout ----

float ownAtan(float x) {
  const std::uint32_t hx = bitsOf(x), ix = hx & ~kSignBit;
  if (ix >= em::kAtanHuge) {
    if (ix > kInfinityBits) return quieted(x);
    const float halfPi = em::kAtanHigh[3] + em::kAtanLow[3];
    return hx & kSignBit ? -halfPi : halfPi;
  }
  int id;
  if (ix < em::kAtanReduced) {
    if (ix < em::kAtanTiny) return x;
    id = -1;
  } else {
    x = floatOf(ix);
    if (ix < em::kAtanBelowOneEnd) {
      if (ix < em::kAtanBelowHalfEnd) {
        id = 0;
        x = (2.0f * x - 1.0f) / (2.0f + x);
      } else {
        id = 1;
        x = (x - 1.0f) / (x + 1.0f);
      }
    } else if (ix < em::kAtanBelowThreeHalvesEnd) {
      id = 2;
      x = (x - 1.5f) / (1.0f + 1.5f * x);
    } else {
      id = 3;
      x = -1.0f / x;
    }
  }
  const float* aT = em::kAtanPoly;
  const float z = x * x;
  const float w = z * z;
  // The odd and even terms of the polynomial summed apart.
  const float s1 = z * (aT[0] + w * (aT[2] + w * (aT[4] + w * (aT[6] + w * (aT[8] + w * aT[10])))));
  const float s2 = w * (aT[1] + w * (aT[3] + w * (aT[5] + w * (aT[7] + w * aT[9]))));
  if (id < 0) return x - x * (s1 + s2);
  const float result = em::kAtanHigh[id] - ((x * (s1 + s2) - em::kAtanLow[id]) - x);
  return hx & kSignBit ? -result : result;
}

// ---- the logarithm, sine and cosine of a float ----

float ownLog(float x) {
  std::uint32_t ix = bitsOf(x);
  if (ix == 0x3f800000) return 0.0f;
  if (ix - 0x00800000 >= kInfinityBits - 0x00800000) {  // below 2^-126, negative, infinite or not a number
    if (2 * ix == 0) return -floatOf(kInfinityBits);
    if (ix == kInfinityBits) return x;
    if (isNaN(ix)) return quieted(x);
    if (ix & kSignBit) return floatOf(em::kInvalidNaN);
    ix = bitsOf(x * 0x1p23f);  // subnormal: scaled to a normal, its exponent wrapping below zero
    ix -= 23u << 23;
  }
  const auto [i, k, r] = splitForLog(ix);
  const double y0 = exactMulAdd(static_cast<double>(k), em::kLn2, em::kLogC[i]);
  const double r2 = r * r;
  double y = exactMulAdd(em::kLogPoly[1], r, em::kLogPoly[2]);
  y = exactMulAdd(em::kLogPoly[0], r2, y);
  return static_cast<float>(exactMulAdd(y, r2, y0 + r));
}

namespace {

std::uint32_t topBits(float x) { return (bitsOf(x) >> 20) & 0x7ff; }

// sin r for an even quadrant, cos r for an odd one, r2 = r^2.
float sineOrCosinePolynomial(double r, double r2, const em::SineCosineTable& t, int quadrant) {
  if ((quadrant & 1) == 0) {
    const double r3 = r * r2;
    const double s1 = exactMulAdd(r2, t.s3, t.s2);
    const double r7 = r3 * r2;
    const double s = exactMulAdd(r3, t.s1, r);
    return static_cast<float>(exactMulAdd(r7, s1, s));
  }
  const double r4 = r2 * r2;
  const double c2 = exactMulAdd(r2, t.c4, t.c3);
  const double c1 = exactMulAdd(r2, t.c1, t.c0);
  const double r6 = r4 * r2;
  const double c = exactMulAdd(r4, t.c2, c1);
  return static_cast<float>(exactMulAdd(r6, c2, c));
}

// r = x - n pi/2 for |x| below 120, n from x 2/pi 2^24 cut to a whole
// number, plus one half, shifted down.
double reducedFast(double x, int& quadrant) {
  const em::SineCosineTable& t = em::kSineCosine[0];
  const double scaled = x * t.halfPiInverse;
  quadrant = (static_cast<std::int32_t>(scaled) + 0x800000) >> 24;
  return exactMulAdd(-static_cast<double>(quadrant), t.halfPi, x);
}

// r = |x| - n pi/2 for a finite |x| of at least 2: the float's 24 bits
// times 96 bits of 2/pi (those that matter at its exponent) give n and the
// remainder in 2.62 fixed point exactly.
double reducedLarge(std::uint32_t bits, int& quadrant) {
  const std::uint32_t* window = &em::kTwoOverPiBits[(bits >> 26) & 15];
  const int shift = (bits >> 23) & 7;
  std::uint32_t m = (bits & 0xffffff) | 0x800000;
  m <<= shift;
  std::uint64_t low = static_cast<std::uint32_t>(m * window[0]);
  const std::uint64_t middle = static_cast<std::uint64_t>(m) * window[4];
  const std::uint64_t high = static_cast<std::uint64_t>(m) * window[8];
  low = (high >> 32) | (low << 32);
  low += middle;
  const std::uint64_t n = (low + (std::uint64_t{1} << 61)) >> 62;
  low -= n << 62;
  quadrant = static_cast<int>(n);
  return static_cast<double>(static_cast<std::int64_t>(low)) * em::kHalfPiBy2To62;
}

// sin x (cosine false) or cos x (cosine true).
float sineOrCosine(float x, bool cosine) {
  const double xd = x;
  const int swap = cosine ? 1 : 0;
  if (topBits(x) < topBits(em::kQuarterPi)) {
    if (topBits(x) < topBits(em::kSineIsXBelow)) return cosine ? 1.0f : x;
    return sineOrCosinePolynomial(xd, xd * xd, em::kSineCosine[0], swap);
  }
  int quadrant;
  double r;
  int turn;  // the quadrant that picks the sign and the table
  if (topBits(x) < topBits(em::kFastReductionBelow)) {
    r = reducedFast(xd, quadrant);
    turn = quadrant;
  } else if (topBits(x) < (kInfinityBits >> 20)) {
    r = reducedLarge(bitsOf(x), quadrant);
    turn = quadrant + static_cast<int>(bitsOf(x) >> 31);
  } else {
    return isNaN(bitsOf(x)) ? quieted(x) : floatOf(em::kInvalidNaN);
  }
  const em::SineCosineTable& t = em::kSineCosine[(turn & 2) ? 1 : 0];
  return sineOrCosinePolynomial(r * t.sign[turn & 3], r * r, t, quadrant ^ swap);
}

}  // namespace

float ownSin(float x) { return sineOrCosine(x, false); }

float ownCos(float x) { return sineOrCosine(x, true); }
