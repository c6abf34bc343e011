// The program's own exponential, power and arc tangent across the lanes of
// a vector, each lane giving the bits that ownExp, ownPow and ownAtan
// (core/elementary_math.h) give for its argument: the same tables
// (core/elementary_math_constants.h), the same operations in the same order
// and precision, every special argument included. Every lane is computed;
// which lanes count is the caller's business. Only exactly rounded
// operations are used (add, subtract, multiply, divide, compares, selects,
// conversions, bit operations, table look-ups), and the processor's fused
// multiply-add where a step is one, so that every instruction set gives the
// same bits. An instruction set without fused multiply-adds takes each as
// a multiply and an add, and then the one-at-a-time function for any lane
// whose result may have moved (see mayRoundElsewhere): rare, and far
// cheaper than an exact multiply-add made of sums in every lane. Vectors
// are never held in arrays or structures and the lane count is taken when
// the code runs, so the source suits scalable vectors too.
//
// A per-target header: include it after hwy/foreach_target.h (or alone, for
// the static target) and use it inside the target's namespace.

#if defined(TARNWICK_LANE_MATH_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef TARNWICK_LANE_MATH_INL_H_
#undef TARNWICK_LANE_MATH_INL_H_
#else
#define TARNWICK_LANE_MATH_INL_H_
#endif

#include <bit>
#include <cmath>
#include <cstdint>

#include "core/elementary_math.h"
#include "core/elementary_math_constants.h"
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace tarnwick {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

namespace lane_math_detail {

namespace em = ::elementary;

// Whether this instruction set fuses multiply-adds.
constexpr bool kFusedLanes = HWY_NATIVE_FMA != 0;

// a * b + c: rounded once where the instruction set fuses multiply-adds (as
// the records were computed), otherwise rounded after the multiply and
// again after the add.
template <class V>
HWY_INLINE V mulAdd(V a, V b, V c) {
  if constexpr (kFusedLanes) {
    return hn::MulAdd(a, b, c);
  } else {
    return hn::Add(hn::Mul(a, b), c);
  }
}

// How far, in units of a double's last place, a result computed with
// multiplies and adds may lie from the same computed with fused
// multiply-adds: the few roundings the fused form saves, each within a
// double's last place of its step, grown by at most |y| <= 2^16 in the
// power, and where the reduction to a table point rounds the other way,
// twice the cubic's own error (2^-33 of the result, 2^19 last places); so
// 2^22 holds it with room.
constexpr std::int64_t kMayMoveBy = std::int64_t{1} << 22;

// Where a power's quick result is taken: |y| at most 2^16, and y log2 x
// (within 2^-34 of the fused value there) from -125, above the results
// that are not normal floats, to just below the first infinite one, with
// 2^-20 to spare from the ends.
constexpr float kQuickExponentMost = 0x1p16f;
constexpr double kQuickLowest = -125.0, kQuickHighest = em::kPowOverflowAbove - 0x1p-20;
constexpr double kQuickZeroAtOrBelow = em::kPowZeroAtOrBelow - 0x1p-20;

// Whether v, a double about to be rounded to single, may round to another
// float than the fused computation's value (within kMayMoveBy of v) does: v
// lies that near a point halfway between two floats, or outside the normal
// floats (where a single's last place lies elsewhere).
template <class DD>
HWY_INLINE hn::Mask<DD> mayRoundElsewhere(DD dd, hn::Vec<DD> v) {
#if HWY_TARGET != HWY_SCALAR
  // In double compares and 32-bit integer steps, which every instruction
  // set has (SSSE3 has no 64-bit compare): normal as a single is 2^-126 <=
  // |v| < 2^128, and the 29 bits below a single's last place lie in the
  // low half of the double, whose mask then serves the whole lane.
  const auto magnitude = hn::Abs(v);
  const auto normal = hn::And(hn::Ge(magnitude, hn::Set(dd, 0x1p-126)), hn::Lt(magnitude, hn::Set(dd, 0x1p128)));
  const hn::Repartition<std::int32_t, DD> d32;
  const auto low = hn::BitCast(d32, v);
  const auto fromHalfway = hn::Sub(hn::And(low, hn::Set(d32, (1 << 29) - 1)), hn::Set(d32, 1 << 28));
  const auto move = static_cast<std::int32_t>(kMayMoveBy);
  const auto near32 = hn::And(hn::Gt(fromHalfway, hn::Set(d32, -move)), hn::Lt(fromHalfway, hn::Set(d32, move)));
  const auto nearHalfway = hn::MaskFromVec(hn::BitCast(dd, hn::DupEven(hn::VecFromMask(d32, near32))));
  return hn::Or(hn::Not(normal), nearHalfway);
#else
  const hn::RebindToSigned<DD> di;
  const auto bits = hn::BitCast(di, v);
  const auto biased = hn::And(hn::ShiftRight<52>(bits), hn::Set(di, 0x7ff));
  const auto normal = hn::And(hn::Gt(biased, hn::Set(di, 1023 - 127)), hn::Lt(biased, hn::Set(di, 1023 + 128)));
  // The 29 bits below a single's last place, against the halfway point.
  const auto fromHalfway = hn::Sub(hn::And(bits, hn::Set(di, (std::int64_t{1} << 29) - 1)), hn::Set(di, std::int64_t{1} << 28));
  const auto nearHalfway = hn::And(hn::Gt(fromHalfway, hn::Set(di, -kMayMoveBy)), hn::Lt(fromHalfway, hn::Set(di, kMayMoveBy)));
  return hn::RebindMask(dd, hn::Or(hn::Not(normal), nearHalfway));
#endif
}

// The lanes of quick, but f's one-at-a-time results for the unsure lanes,
// from their arguments in x (and y).
template <class DF, class DD, class OneAtATime>
hn::Vec<DF> redoneWhereUnsure(DF df, DD dd, hn::Mask<DD> unsure, hn::Vec<DF> quick, hn::Vec<DF> x, hn::Vec<DF> y,
                              const OneAtATime& f) {
  if (HWY_LIKELY(hn::AllFalse(dd, unsure))) return quick;
  const hn::RebindToSigned<DD> di;
  HWY_ALIGN float out[HWY_MAX_BYTES / sizeof(float)], xs[HWY_MAX_BYTES / sizeof(float)],
      ys[HWY_MAX_BYTES / sizeof(float)];
  HWY_ALIGN std::int64_t redo[HWY_MAX_BYTES / sizeof(std::int64_t)];
  hn::Store(quick, df, out);
  hn::Store(x, df, xs);
  hn::Store(y, df, ys);
  hn::Store(hn::VecFromMask(di, hn::RebindMask(di, unsure)), di, redo);
  for (size_t i = 0; i < hn::Lanes(dd); ++i)
    if (redo[i] != 0) out[i] = f(xs[i], ys[i]);
  return hn::Load(df, out);
}

// y s rounded to single, y = 1 + c2 r + c1 r^2 + c0 r^3 for the cubic c.
template <class DD>
hn::Vec<DD> scaledCubic(DD dd, const double (&c)[3], hn::Vec<DD> r, hn::Vec<DD> s) {
  const auto z = mulAdd(hn::Set(dd, c[0]), r, hn::Set(dd, c[1]));
  const auto r2 = hn::Mul(r, r);
  auto y = mulAdd(hn::Set(dd, c[2]), r, hn::Set(dd, 1.0));
  y = mulAdd(z, r2, y);
  return hn::Mul(y, s);
}

// table[index] lane by lane, for a table of whole vectors of entries and
// every index within it. Where a vector holds eight doubles (AVX-512) the
// table's vectors are permuted by the low bits of the index and the one
// that holds each lane's entry is selected, far cheaper there than a
// gather; elsewhere a gather.
template <class D, class T, size_t kEntries>
HWY_INLINE hn::Vec<D> lookUp(D d, const T (&table)[kEntries], hn::Vec<hn::RebindToSigned<D>> index) {
#if HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL
  if constexpr (hn::MaxLanes(D()) == 8 && kEntries % 8 == 0) {
    const hn::RebindToSigned<D> di;
    const auto low = hn::IndicesFromVec(d, hn::And(index, hn::Set(di, 7)));
    auto entry = hn::TableLookupLanes(hn::LoadU(d, table), low);
    for (size_t first = 8; first < kEntries; first += 8)
      entry = hn::IfThenElse(hn::RebindMask(d, hn::Gt(index, hn::Set(di, static_cast<hn::TFromD<decltype(di)>>(first - 1)))),
                             hn::TableLookupLanes(hn::LoadU(d, table + first), low), entry);
    return entry;
  }
#endif
  return hn::GatherIndex(d, table, index);
}

// 2^(k/32), negated by the sign bias, for k in the low bits of shifted.
template <class DD>
hn::Vec<DD> powerOfTwo(DD dd, hn::Vec<DD> shifted, hn::Vec<hn::RebindToUnsigned<DD>> signBias) {
  const hn::RebindToUnsigned<DD> du;
  const hn::RebindToSigned<DD> di;
  const auto k = hn::BitCast(du, shifted);
  const auto entry = lookUp(du, em::kPowersOfTwo, hn::BitCast(di, hn::And(k, hn::Set(du, 31))));
  return hn::BitCast(dd, hn::Add(entry, hn::ShiftLeft<em::kPowerOfTwoShift>(hn::Add(k, signBias))));
}

// v rounded to single as a conversion rounds it: half the last place beyond
// the largest float or more is infinite (where Highway's one-lane target
// would hold it at the largest float).
template <class DF, class DD>
hn::Vec<DF> toSingle(DF df, DD dd, hn::Vec<DD> v) {
  const auto narrow = hn::DemoteTo(df, v);
#if HWY_TARGET == HWY_SCALAR || HWY_TARGET == HWY_EMU128
  const auto beyond = hn::Ge(hn::Abs(v), hn::Set(dd, 0x1.ffffffp127));
  const auto flag = hn::DemoteTo(df, hn::IfThenElseZero(beyond, hn::Set(dd, 1.0)));
  return hn::IfThenElse(hn::Eq(flag, hn::Set(df, 1.0f)), hn::CopySignToAbs(hn::Inf(df), narrow), narrow);
#else
  (void)dd;  // the vector sets convert as the one-lane code does
  return narrow;
#endif
}

// log2 x for the bits of a positive normal x: k + log2 c + log2(x / 2^k / c),
// with c one of 16 points and the last term a quintic in r.
template <class DF>
hn::Vec<hn::Rebind<double, DF>> log2OfBits(DF df, hn::Vec<hn::RebindToUnsigned<DF>> bits) {
  const hn::Rebind<double, DF> dd;
  const hn::RebindToSigned<decltype(dd)> di64;
  const hn::RebindToUnsigned<DF> du;
  const hn::RebindToSigned<DF> di;
  const auto offset = hn::Sub(bits, hn::Set(du, em::kLog2Offset));
  const auto point = hn::PromoteTo(di64, hn::BitCast(di, hn::And(hn::ShiftRight<19>(offset), hn::Set(du, 15))));
  const auto top = hn::And(offset, hn::Set(du, 0xff800000u));
  const auto z = hn::PromoteTo(dd, hn::BitCast(df, hn::Sub(bits, top)));
  const auto k = hn::PromoteTo(dd, hn::ConvertTo(df, hn::ShiftRight<23>(hn::BitCast(di, top))));
  const auto r = mulAdd(z, lookUp(dd, em::kLog2InverseC, point), hn::Set(dd, -1.0));
  const auto y0 = hn::Add(lookUp(dd, em::kLog2C, point), k);
  const auto r2 = hn::Mul(r, r);
  const auto p5 = mulAdd(hn::Set(dd, em::kLog2Poly[0]), r, hn::Set(dd, em::kLog2Poly[1]));
  const auto p3 = mulAdd(hn::Set(dd, em::kLog2Poly[2]), r, hn::Set(dd, em::kLog2Poly[3]));
  const auto r4 = hn::Mul(r2, r2);
  auto q = mulAdd(hn::Set(dd, em::kLog2Poly[4]), r, y0);
  q = mulAdd(p3, r2, q);
  return mulAdd(p5, r4, q);
}

// 2^t, t = y log2 x, negated by the sign bias: 2^(k/32) from the table and
// 2^r from a cubic, before the ends of the range are settled.
template <class DD>
hn::Vec<DD> powerOfTwoOf(DD dd, hn::Vec<DD> t, hn::Vec<hn::RebindToUnsigned<DD>> signBias) {
  const auto shift = hn::Set(dd, em::kRoundingShift32nds);
  const auto shifted = hn::Add(t, shift);
  const auto rk = hn::Sub(t, hn::Sub(shifted, shift));
  return scaledCubic(dd, em::kExp2Poly, rk, powerOfTwo(dd, shifted, signBias));
}

}  // namespace lane_math_detail

namespace lane_math_detail {

// e^t per lane where t lies from the smallest argument with a result above
// the least float to the largest with a finite one; elsewhere any value,
// for expEnds to settle.
template <class DF>
hn::Vec<DF> expWithin(DF df, hn::Vec<DF> t) {
  namespace em = ::elementary;
  const hn::Rebind<double, DF> dd;
  // t / ln 2 = (k + r) / 32 with k a whole number and |r| <= 1/2.
  const auto xd = hn::PromoteTo(dd, t);
  const auto scale = hn::Set(dd, em::kThirtyTwoOverLn2), shift = hn::Set(dd, em::kRoundingShift);
  const auto shifted = mulAdd(scale, xd, shift);
  const auto kd = hn::Sub(shifted, shift);
  const auto r = mulAdd(scale, xd, hn::Neg(kd));
  const auto s = powerOfTwo(dd, shifted, hn::Zero(hn::RebindToUnsigned<decltype(dd)>()));
  const auto y = scaledCubic(dd, em::kExpPoly, r, s);
  auto e = toSingle(df, dd, y);
  if constexpr (!kFusedLanes) {  // the lanes whose result is y rounded
    const auto computed = hn::And(hn::Ge(xd, hn::Set(dd, static_cast<double>(em::kExpSmallestBelow))),
                                  hn::Le(xd, hn::Set(dd, static_cast<double>(em::kExpOverflowAbove))));
    e = redoneWhereUnsure(df, dd, hn::And(computed, mayRoundElsewhere(dd, y)), e, t, t,
                          [](float x, float) { return ::ownExp(x); });
  }
  return e;
}

// e^t per lane from expWithin's e: the ends of the range, infinities and
// not a number settled. D may be any float vector's, of however many lanes.
template <class D>
hn::Vec<D> expEnds(D d, hn::Vec<D> t, hn::Vec<D> e) {
  namespace em = ::elementary;
  const hn::RebindToUnsigned<D> du;
  e = hn::IfThenElse(hn::Lt(t, hn::Set(d, em::kExpSmallestBelow)), hn::BitCast(d, hn::Set(du, 1)), e);
  e = hn::IfThenElse(hn::Lt(t, hn::Set(d, em::kExpZeroBelow)), hn::Zero(d), e);
  e = hn::IfThenElse(hn::Gt(t, hn::Set(d, em::kExpOverflowAbove)), hn::Inf(d), e);
  return hn::IfThenElse(hn::IsNaN(t), hn::Or(t, hn::BitCast(d, hn::Set(du, em::kQuietBit))), e);
}

}  // namespace lane_math_detail

// e^t per lane.
template <class DF>
hn::Vec<DF> expLanes(DF df, hn::Vec<DF> t) {
  namespace lm = lane_math_detail;
  return lm::expEnds(df, t, lm::expWithin(df, t));
}

// x^y per lane.
template <class DF>
hn::Vec<DF> powLanes(DF df, hn::Vec<DF> x, hn::Vec<DF> y) {
  namespace lm = lane_math_detail;
  namespace em = ::elementary;
  const hn::Rebind<double, DF> dd;
  const hn::RebindToUnsigned<decltype(dd)> du64;
  const hn::RebindToUnsigned<DF> du;
  const hn::RebindToSigned<DF> di;
  const auto ix = hn::BitCast(di, x), iy = hn::BitCast(di, y);
  const auto zero = hn::Zero(di);
  const auto magnitudeMask = hn::Set(di, 0x7fffffff);
  const auto ax = hn::And(ix, magnitudeMask), ay = hn::And(iy, magnitudeMask);
  const auto infinity = hn::Set(di, 0x7f800000);
  const auto quietBit = hn::Set(di, static_cast<std::int32_t>(em::kQuietBit));
  const auto xNegative = hn::Lt(ix, zero), yNegative = hn::Lt(iy, zero);
  const auto xNaN = hn::Gt(ax, infinity), yNaN = hn::Gt(ay, infinity);
  const auto largestFinite = hn::Set(di, 0x7f7fffff);
  const auto xSpecial = hn::Or(hn::Eq(ax, zero), hn::Gt(ax, largestFinite));  // 0, infinite or not a number
  const auto ySpecial = hn::Or(hn::Eq(ay, zero), hn::Gt(ay, largestFinite));

  // Whether y is a whole number, and an odd one (for y finite and not 0).
  const auto e = hn::And(hn::ShiftRight<23>(iy), hn::Set(di, 0xff));
  const auto fractionBits = hn::Sub(hn::Set(di, 0x7f + 23), e);  // below the units bit
  const auto inWord = hn::And(hn::Gt(fractionBits, hn::Set(di, -1)), hn::Lt(fractionBits, hn::Set(di, 24)));
  const auto units = hn::BitCast(di, hn::Shl(hn::Set(du, 1), hn::BitCast(du, hn::IfThenElseZero(inWord, fractionBits))));
  const auto fractionSet = hn::Ne(hn::And(iy, hn::Sub(units, hn::Set(di, 1))), zero);
  const auto notWhole = hn::Or(hn::Lt(e, hn::Set(di, 0x7f)), hn::And(inWord, fractionSet));
  const auto odd = hn::AndNot(notWhole, hn::And(inWord, hn::Ne(hn::And(iy, units), zero)));
  const auto negativeResult = hn::And(xNegative, odd);

  // log2 |x|, a subnormal x scaled to a normal with its exponent wrapping below zero.
  const auto subnormal = hn::Lt(ax, hn::Set(di, 0x00800000));
  const auto scaledBits = hn::Sub(hn::BitCast(di, hn::Abs(hn::Mul(x, hn::Set(df, 0x1p23f)))), hn::Set(di, 23 << 23));
  const auto log2x = lm::log2OfBits(df, hn::BitCast(du, hn::IfThenElse(subnormal, scaledBits, ax)));
  const auto yLog2x = hn::Mul(hn::PromoteTo(dd, y), log2x);

  // 2^(y log2 x) = 2^(k/32 + r), its sign from the sign bias.
  const auto signBias = hn::PromoteTo(
      du64, hn::BitCast(du, hn::IfThenElseZero(negativeResult, hn::Set(di, static_cast<std::int32_t>(em::kPowSignBias)))));
  const auto power = lm::powerOfTwoOf(dd, yLog2x, signBias);
  // |y log2 x| of 126 or more: the ends of the range.
  auto result = power;
  const auto sign = hn::BitCast(dd, hn::ShiftLeft<47>(signBias));
  const auto smallest = hn::BitCast(dd, hn::Set(du64, std::uint64_t{1023 - 149} << 52));  // 2^-149
  result = hn::IfThenElse(hn::Lt(yLog2x, hn::Set(dd, em::kPowSmallestBelow)), hn::Or(sign, smallest), result);
  result = hn::IfThenElse(hn::Le(yLog2x, hn::Set(dd, em::kPowZeroAtOrBelow)), sign, result);
  result = hn::IfThenElse(hn::Gt(yLog2x, hn::Set(dd, em::kPowOverflowAbove)), hn::Or(sign, hn::Inf(dd)), result);
  auto p = lm::toSingle(df, dd, result);

  // A negative finite x to a y that is not a whole number.
  p = hn::IfThenElse(hn::RebindMask(df, hn::And(xNegative, notWhole)), hn::BitCast(df, hn::Set(du, em::kInvalidNaN)), p);

  // x of 0, infinite or not a number: x^2 signed as the result, inverted for a negative y.
  const auto xQuiet = hn::BitCast(df, hn::Or(ix, quietBit));
  auto x2 = hn::IfThenElse(hn::RebindMask(df, xNaN), xQuiet, hn::Mul(x, x));
  x2 = hn::IfThenElse(hn::RebindMask(df, negativeResult), hn::Neg(x2), x2);
  x2 = hn::IfThenElse(hn::RebindMask(df, hn::AndNot(xNaN, yNegative)), hn::Div(hn::Set(df, 1.0f), x2), x2);
  p = hn::IfThenElse(hn::RebindMask(df, xSpecial), x2, p);

  // y of 0, infinite or not a number.
  const auto one = hn::Set(di, 0x3f800000);
  const auto yQuiet = hn::BitCast(df, hn::Or(iy, quietBit));
  const auto xSignaling = hn::AndNot(hn::Ne(hn::And(ix, quietBit), zero), xNaN);
  const auto ySignaling = hn::AndNot(hn::Ne(hn::And(iy, quietBit), zero), yNaN);
  const auto magnitudeBelowOne = hn::Lt(ax, one);
  auto special = hn::IfThenElse(hn::RebindMask(df, hn::Not(hn::Xor(magnitudeBelowOne, hn::Not(yNegative)))), hn::Zero(df), hn::Inf(df));
  special = hn::IfThenElse(hn::RebindMask(df, hn::Eq(ax, one)), hn::Set(df, 1.0f), special);
  special = hn::IfThenElse(hn::RebindMask(df, hn::Or(xNaN, yNaN)), hn::IfThenElse(hn::RebindMask(df, xNaN), xQuiet, yQuiet), special);
  special = hn::IfThenElse(hn::RebindMask(df, hn::Eq(ix, one)), hn::IfThenElse(hn::RebindMask(df, ySignaling), yQuiet, hn::Set(df, 1.0f)), special);
  special = hn::IfThenElse(hn::RebindMask(df, hn::Eq(ay, zero)), hn::IfThenElse(hn::RebindMask(df, xSignaling), xQuiet, hn::Set(df, 1.0f)), special);
  p = hn::IfThenElse(hn::RebindMask(df, ySpecial), special, p);
  if constexpr (!lm::kFusedLanes) {  // the lanes whose result is power rounded, or near one
    const hn::RebindToSigned<decltype(dd)> di64;
    const auto computed = hn::Not(hn::Or(hn::Or(xSpecial, ySpecial), hn::And(xNegative, notWhole)));
    const auto quickY = hn::And(computed, hn::RebindMask(di, hn::Le(hn::Abs(y), hn::Set(df, lm::kQuickExponentMost))));
    const auto asDouble = [&](auto m) { return hn::RebindMask(dd, hn::Ne(hn::PromoteTo(di64, hn::VecFromMask(di, m)), hn::Zero(di64))); };
    const auto inner = hn::And(hn::Ge(yLog2x, hn::Set(dd, lm::kQuickLowest)), hn::Le(yLog2x, hn::Set(dd, lm::kQuickHighest)));
    const auto outer = hn::Or(hn::Le(yLog2x, hn::Set(dd, lm::kQuickZeroAtOrBelow)),
                              hn::Gt(yLog2x, hn::Set(dd, em::kPowOverflowAbove + 0x1p-20)));
    const auto sure = hn::Or(outer, hn::AndNot(lm::mayRoundElsewhere(dd, power), inner));
    const auto unsure = hn::Or(hn::AndNot(sure, asDouble(quickY)), asDouble(hn::AndNot(quickY, computed)));
    p = lm::redoneWhereUnsure(df, dd, unsure, p, x, y, [](float a, float b) { return ::ownPow(a, b); });
  }
  return p;
}

// log2 x per lane, as powLanes takes it for x^y, where every lane of x is a
// positive normal number; not a number in every lane otherwise. For the
// power of one x to several exponents (powFromLog2).
template <class DF>
hn::Vec<hn::Rebind<double, DF>> log2Lanes(DF df, hn::Vec<DF> x) {
  namespace lm = lane_math_detail;
  const hn::RebindToUnsigned<DF> du;
  const hn::RebindToSigned<DF> di;
  const auto ix = hn::BitCast(di, x);
  const auto positiveNormal = hn::And(hn::Gt(ix, hn::Set(di, 0x007fffff)), hn::Lt(ix, hn::Set(di, 0x7f800000)));
  if (!hn::AllTrue(di, positiveNormal)) return hn::NaN(hn::Rebind<double, DF>());
  return lm::log2OfBits(df, hn::BitCast(du, ix));
}

// x^y per lane for one y, from log2Lanes(x). Where y is neither 0,
// infinite nor not a number, log2x holds every lane's logarithm (every x a
// positive normal number) and every power lies within the float range,
// these are the very operations powLanes takes for such lanes, without its
// tests of the special ones; elsewhere powLanes itself.
template <class DF>
hn::Vec<DF> powFromLog2(DF df, hn::Vec<DF> x, hn::Vec<hn::Rebind<double, DF>> log2x, float y) {
  namespace lm = lane_math_detail;
  namespace em = ::elementary;
  const std::uint32_t ay = std::bit_cast<std::uint32_t>(y) & 0x7fffffffu;
  const hn::Rebind<double, DF> dd;
  if (ay != 0 && ay <= 0x7f7fffffu && (lm::kFusedLanes || std::abs(y) <= lm::kQuickExponentMost) &&
      hn::AllFalse(dd, hn::IsNaN(log2x))) {
    const auto yLog2x = hn::Mul(hn::Set(dd, static_cast<double>(y)), log2x);
    const auto inRange = lm::kFusedLanes ? hn::And(hn::Ge(yLog2x, hn::Set(dd, em::kPowSmallestBelow)),
                                                   hn::Le(yLog2x, hn::Set(dd, em::kPowOverflowAbove)))
                                         : hn::And(hn::Ge(yLog2x, hn::Set(dd, lm::kQuickLowest)),
                                                   hn::Le(yLog2x, hn::Set(dd, lm::kQuickHighest)));
    if (hn::AllTrue(dd, inRange)) {
      const auto power = lm::powerOfTwoOf(dd, yLog2x, hn::Zero(hn::RebindToUnsigned<decltype(dd)>()));
      const auto p = lm::toSingle(df, dd, power);
      if constexpr (lm::kFusedLanes) return p;
      return lm::redoneWhereUnsure(df, dd, lm::mayRoundElsewhere(dd, power), p, x, hn::Set(df, y),
                                   [](float a, float b) { return ::ownPow(a, b); });
    }
  }
  return powLanes(df, x, hn::Set(df, y));
}

// x^y per lane for one y.
template <class DF>
hn::Vec<DF> powLanes(DF df, hn::Vec<DF> x, float y) {
  const std::uint32_t ay = std::bit_cast<std::uint32_t>(y) & 0x7fffffffu;
  if (ay == 0 || ay > 0x7f7fffffu) return powLanes(df, x, hn::Set(df, y));
  return powFromLog2(df, x, log2Lanes(df, x), y);
}

// The arc tangent per lane, in single precision throughout.
template <class DF>
hn::Vec<DF> atanLanes(DF df, hn::Vec<DF> x) {
  namespace em = ::elementary;
  const hn::RebindToSigned<DF> di;
  const auto ix = hn::And(hn::BitCast(di, x), hn::Set(di, 0x7fffffff));
  const auto below = [&](std::uint32_t bound) { return hn::RebindMask(df, hn::Lt(ix, hn::Set(di, static_cast<std::int32_t>(bound)))); };
  const auto ax = hn::Abs(x);
  const auto one = hn::Set(df, 1.0f), two = hn::Set(df, 2.0f), threeHalves = hn::Set(df, 1.5f);
  // atan x = atan c + atan((|x| - c) / (1 + c |x|)) for c of 1/2, 1, 3/2 or infinity.
  const auto reduced = below(em::kAtanReduced), belowHalf = below(em::kAtanBelowHalfEnd),
             belowOne = below(em::kAtanBelowOneEnd), belowThreeHalves = below(em::kAtanBelowThreeHalvesEnd);
  auto num = hn::Neg(one), den = ax;
  auto hi = hn::Set(df, em::kAtanHigh[3]), lo = hn::Set(df, em::kAtanLow[3]);
  num = hn::IfThenElse(belowThreeHalves, hn::Sub(ax, threeHalves), num);
  den = hn::IfThenElse(belowThreeHalves, hn::Add(one, hn::Mul(threeHalves, ax)), den);
  hi = hn::IfThenElse(belowThreeHalves, hn::Set(df, em::kAtanHigh[2]), hi);
  lo = hn::IfThenElse(belowThreeHalves, hn::Set(df, em::kAtanLow[2]), lo);
  num = hn::IfThenElse(belowOne, hn::Sub(ax, one), num);
  den = hn::IfThenElse(belowOne, hn::Add(ax, one), den);
  hi = hn::IfThenElse(belowOne, hn::Set(df, em::kAtanHigh[1]), hi);
  lo = hn::IfThenElse(belowOne, hn::Set(df, em::kAtanLow[1]), lo);
  num = hn::IfThenElse(belowHalf, hn::Sub(hn::Mul(two, ax), one), num);
  den = hn::IfThenElse(belowHalf, hn::Add(two, ax), den);
  hi = hn::IfThenElse(belowHalf, hn::Set(df, em::kAtanHigh[0]), hi);
  lo = hn::IfThenElse(belowHalf, hn::Set(df, em::kAtanLow[0]), lo);
  const auto t = hn::IfThenElse(reduced, x, hn::Div(num, den));

  const auto z = hn::Mul(t, t);
  const auto w = hn::Mul(z, z);
  const auto c = [&](int i) { return hn::Set(df, em::kAtanPoly[i]); };
  // The odd and even terms of the polynomial summed apart.
  auto s1 = hn::Add(c(8), hn::Mul(w, c(10)));
  s1 = hn::Add(c(6), hn::Mul(w, s1));
  s1 = hn::Add(c(4), hn::Mul(w, s1));
  s1 = hn::Add(c(2), hn::Mul(w, s1));
  s1 = hn::Mul(z, hn::Add(c(0), hn::Mul(w, s1)));
  auto s2 = hn::Add(c(7), hn::Mul(w, c(9)));
  s2 = hn::Add(c(5), hn::Mul(w, s2));
  s2 = hn::Add(c(3), hn::Mul(w, s2));
  s2 = hn::Mul(w, hn::Add(c(1), hn::Mul(w, s2)));
  const auto tail = hn::Mul(t, hn::Add(s1, s2));
  auto result = hn::Sub(hi, hn::Sub(hn::Sub(tail, lo), t));
  result = hn::CopySignToAbs(result, x);
  result = hn::IfThenElse(reduced, hn::Sub(t, tail), result);
  // Tiny and huge arguments, infinities and not a number.
  result = hn::IfThenElse(below(em::kAtanTiny), x, result);
  const auto halfPi = hn::Add(hn::Set(df, em::kAtanHigh[3]), hn::Set(df, em::kAtanLow[3]));
  result = hn::IfThenElse(hn::Not(below(em::kAtanHuge)), hn::CopySignToAbs(halfPi, x), result);
  const hn::RebindToUnsigned<DF> du;
  return hn::IfThenElse(hn::IsNaN(x), hn::Or(x, hn::BitCast(df, hn::Set(du, em::kQuietBit))), result);
}

// NOLINTNEXTLINE(google-readability-namespace-comments)
}  // namespace HWY_NAMESPACE
}  // namespace tarnwick
HWY_AFTER_NAMESPACE();

#endif  // TARNWICK_LANE_MATH_INL_H_
