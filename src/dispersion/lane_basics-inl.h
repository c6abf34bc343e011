// What every lane kernel stage shares, compiled once per instruction set
// (included from lane_kernels.cc through Highway's foreach_target): the
// lane types, and the few operations that Highway leaves to its users.
//
// A lane kernel works on as many elements or receptors at once as a vector
// of doubles has lanes, its single-precision values in float vectors of
// that many lanes, so that every value passes between the two precisions
// lane for lane; on some sets the walks and the element stages, nearly all
// in single precision, take whole float vectors and their double steps a
// half at a time (DW below). Why every lane set then gives the bits of the
// one-at-a-time computation is said once, in element_lanes.h. No vector is
// held in an array or a struct and the lane count is taken at run time.

#if defined(TARNWICK_LANE_BASICS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef TARNWICK_LANE_BASICS_INL_H_
#undef TARNWICK_LANE_BASICS_INL_H_
#else
#define TARNWICK_LANE_BASICS_INL_H_
#endif

#include <cstddef>
#include <cstdint>

#include "dispersion/lane_math-inl.h"
#include "hwy/highway.h"

HWY_BEFORE_NAMESPACE();
namespace tarnwick {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using DD = hn::ScalableTag<double>;
using DF = hn::Rebind<float, DD>;
using DI = hn::Rebind<std::int32_t, DD>;
using DI64 = hn::RebindToSigned<DD>;
using VD = hn::Vec<DD>;
using VF = hn::Vec<DF>;
using VI = hn::Vec<DI>;
using MD = hn::Mask<DD>;
using MF = hn::Mask<DF>;

// The most lanes any vector of doubles has on this instruction set, for
// arrays that hold a vector's worth of values.
constexpr int kMaxLanes = HWY_MAX_BYTES / sizeof(double);

// A double mask as a float mask of the same lanes, and back. On AVX-512
// both are the same bits of a mask register, a bit per lane; elsewhere the
// lanes are converted.
#if HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL
HWY_INLINE MF floatMask(MD m) { return MF{m.raw}; }
HWY_INLINE MD doubleMask(MF m) { return MD{m.raw}; }
#else
HWY_INLINE MF floatMask(MD m) {
  const DD dd;
  const DF df;
  return hn::Eq(hn::DemoteTo(df, hn::IfThenElseZero(m, hn::Set(dd, 1.0))), hn::Set(df, 1.0f));
}
HWY_INLINE MD doubleMask(MF m) {
  const DD dd;
  return hn::MaskFromVec(hn::BitCast(dd, hn::PromoteTo(DI64(), hn::BitCast(DI(), hn::VecFromMask(DF(), m)))));
}
#endif
// An int mask as the float mask of the same lanes (the same lane width). A
// function of its own: on SVE every mask is of one type, whatever its lanes.
HWY_INLINE MF floatMaskOfInts(hn::Mask<DI> m) { return hn::RebindMask(DF(), m); }

HWY_INLINE VD widen(VF v) { return hn::PromoteTo(DD(), v); }
// Rounded to single precision as a conversion rounds it; Highway's one-lane
// set clamps values beyond the float range to the largest float instead.
HWY_INLINE VF narrow(VD v) {
#if HWY_TARGET == HWY_SCALAR
  return hn::Set(DF(), static_cast<float>(hn::GetLane(v)));
#else
  return hn::DemoteTo(DF(), v);
#endif
}
HWY_INLINE VF splat(float v) { return hn::Set(DF(), v); }
HWY_INLINE VD splat(double v) { return hn::Set(DD(), v); }
HWY_INLINE VI splat(int v) { return hn::Set(DI(), v); }

// The wide lanes of the walks and the element stages: whole float
// vectors, twice the lanes of a double vector (sixteen on AVX-512, eight on
// AVX2, four on SSE4, SSSE3 and NEON), their double steps taken a half at
// a time; on the one-lane set and scalable vectors, a double vector's
// lanes, as the receptors' set-up takes. The functions below give a wide
// vector's lower and upper lanes (as floats or ints, and as float masks)
// and join two halves into one; where the wide lanes are a double
// vector's, the lower lanes are all of them and the upper are not used.
#if HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL || HWY_TARGET == HWY_AVX2 || HWY_TARGET == HWY_SSE4 || \
    HWY_TARGET == HWY_SSSE3 || HWY_TARGET == HWY_NEON
constexpr bool kWideSingles = true;
using DW = hn::Twice<DF>;
using DWI = hn::RebindToSigned<DW>;
using VW = hn::Vec<DW>;
using VWI = hn::Vec<DWI>;
using MW = hn::Mask<DW>;
HWY_INLINE VF lowerSingles(VW v) { return hn::LowerHalf(DF(), v); }
HWY_INLINE VF upperSingles(VW v) { return hn::UpperHalf(DF(), v); }
HWY_INLINE VW joinedSingles(VF lower, VF upper) { return hn::Combine(DW(), upper, lower); }
HWY_INLINE VI lowerInts(VWI v) { return hn::LowerHalf(DI(), v); }
HWY_INLINE VI upperInts(VWI v) { return hn::UpperHalf(DI(), v); }
HWY_INLINE MF lowerSingleMask(MW m) { return hn::MaskFromVec(lowerSingles(hn::VecFromMask(DW(), m))); }
HWY_INLINE MF upperSingleMask(MW m) { return hn::MaskFromVec(upperSingles(hn::VecFromMask(DW(), m))); }
#else
constexpr bool kWideSingles = false;
using DW = DF;
using DWI = DI;
using VW = VF;
using VWI = VI;
using MW = MF;
HWY_INLINE VF lowerSingles(VW v) { return v; }
HWY_INLINE VF upperSingles(VW v) { return v; }
HWY_INLINE VW joinedSingles(VF lower, VF /*upper*/) { return lower; }
HWY_INLINE VI lowerInts(VWI v) { return v; }
HWY_INLINE VI upperInts(VWI v) { return v; }
HWY_INLINE MF lowerSingleMask(MW m) { return m; }
HWY_INLINE MF upperSingleMask(MW /*m*/) { return hn::FirstN(DF(), 0); }
#endif
// The most wide lanes, for arrays that hold a wide vector's worth.
constexpr int kMaxWideLanes = HWY_MAX_BYTES / sizeof(float);

// Wide float vectors, int vectors and masks.
HWY_INLINE VW wsplat(float v) { return hn::Set(DW(), v); }
HWY_INLINE VWI wsplat(int v) { return hn::Set(DWI(), v); }
HWY_INLINE bool anyOf(MW m) { return !hn::AllFalse(DW(), m); }
HWY_INLINE int countOf(MW m) { return static_cast<int>(hn::CountTrue(DW(), m)); }
HWY_INLINE MW maskOfInts(hn::Mask<DWI> m) { return hn::RebindMask(DW(), m); }
HWY_INLINE hn::Mask<DWI> intMask(MW m) { return hn::RebindMask(DWI(), m); }
HWY_INLINE MW noLanes() { return hn::FirstN(DW(), 0); }
HWY_INLINE MW firstWideLanes(int count) { return hn::FirstN(DW(), count < 0 ? 0 : static_cast<std::size_t>(count)); }

// The lanes before count.
HWY_INLINE MF firstLanes(int count) { return hn::FirstN(DF(), count < 0 ? 0 : static_cast<std::size_t>(count)); }

// std::min(a, b) and std::max(a, b) lane by lane, with their answers for a
// value that is not a number.
template <class V>
HWY_INLINE V lesserOf(V a, V b) {
  return hn::IfThenElse(hn::Lt(b, a), b, a);
}
template <class V>
HWY_INLINE V greaterOf(V a, V b) {
  return hn::IfThenElse(hn::Lt(a, b), b, a);
}

// For each mask of up to eight lanes (bit i for lane i), the lanes set in
// it in order, then the others: the order that moves the kept lanes of a
// vector to its front; and how many are set (SSSE3 has no instruction to
// count them).
struct KeptFirst {
  alignas(32) std::int32_t lane[256][8];
  std::int32_t count[256];
  constexpr KeptFirst() : lane(), count() {
    for (int bits = 0; bits < 256; ++bits) {
      int at = 0;
      for (int i = 0; i < 8; ++i)
        if ((bits >> i) & 1) lane[bits][at++] = i;
      count[bits] = at;
      for (int i = 0; i < 8; ++i)
        if (!((bits >> i) & 1)) lane[bits][at++] = i;
    }
  }
};
constexpr KeptFirst kKeptFirst;

// The kept lanes of v (kept a float mask of the same lanes) written to
// to[at], to[at + 1], ... in lane order; up to a vector's lanes from at may
// be written. Returns how many were kept. AVX-512 and scalable vectors
// compress in one instruction; elsewhere the lanes are put in order by the
// table above (Highway's own compress would copy its table to the stack at
// every call).
template <class D, class M>
HWY_INLINE int appendKept(hn::TFromD<D>* to, int at, M kept, hn::Vec<D> v) {
  const D d;
  const hn::Rebind<float, D> df;
#if HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL || HWY_TARGET == HWY_SCALAR || HWY_HAVE_SCALABLE
  (void)df;
  if constexpr (sizeof(hn::TFromD<D>) == 8) {
    return static_cast<int>(hn::CompressStore(v, doubleMask(kept), d, to + at));
  } else {
    return static_cast<int>(hn::CompressStore(v, hn::RebindMask(d, kept), d, to + at));
  }
#else
  static_assert(hn::MaxLanes(D()) <= 8, "the order table holds eight lanes");
  std::uint8_t bits[8] = {};
  hn::StoreMaskBits(df, kept, bits);
  const auto order = hn::LoadU(hn::Rebind<std::int32_t, D>(), kKeptFirst.lane[bits[0]]);
  if constexpr (sizeof(hn::TFromD<D>) == 8) {
    hn::StoreU(hn::TableLookupLanes(v, hn::IndicesFromVec(d, hn::PromoteTo(hn::RebindToSigned<D>(), order))), d, to + at);
  } else {
    hn::StoreU(hn::TableLookupLanes(v, hn::IndicesFromVec(d, hn::BitCast(hn::RebindToSigned<D>(), order))), d, to + at);
  }
  return kKeptFirst.count[bits[0]];
#endif
}
HWY_INLINE int appendKept(float* to, int at, MF kept, VF v) { return appendKept<DF>(to, at, kept, v); }
HWY_INLINE int appendKept(std::int32_t* to, int at, MF kept, VI v) { return appendKept<DI>(to, at, kept, v); }
HWY_INLINE int appendKept(double* to, int at, MF kept, VD v) { return appendKept<DD>(to, at, kept, v); }

// The lanes flagged in a stored int vector (all bits set where flagged).
HWY_INLINE MF flaggedLanes(VI flags) { return floatMaskOfInts(hn::Ne(flags, splat(0))); }

// Doubles at index (an int vector) of a table.
HWY_INLINE VD gatherDoubles(const double* table, VI index) {
  return hn::GatherIndex(DD(), table, hn::PromoteTo(DI64(), index));
}

}  // namespace HWY_NAMESPACE
}  // namespace tarnwick
HWY_AFTER_NAMESPACE();

#endif  // TARNWICK_LANE_BASICS_INL_H_
