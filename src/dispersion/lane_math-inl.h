// STAND-IN until the program's own lane functions land: the C library, lane by lane.
#if defined(TARNWICK_LANE_MATH_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef TARNWICK_LANE_MATH_INL_H_
#undef TARNWICK_LANE_MATH_INL_H_
#else
#define TARNWICK_LANE_MATH_INL_H_
#endif
#include <cmath>
#include "hwy/highway.h"
HWY_BEFORE_NAMESPACE();
namespace tarnwick {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;
template <class DF> hn::Vec<DF> expLanes(DF df, hn::Vec<DF> t) {
  alignas(64) float a[HWY_MAX_BYTES / 4];
  hn::StoreU(t, df, a);
  for (size_t i = 0; i < hn::Lanes(df); ++i) a[i] = std::exp(a[i]);
  return hn::LoadU(df, a);
}
template <class DF> hn::Vec<DF> atanLanes(DF df, hn::Vec<DF> t) {
  alignas(64) float a[HWY_MAX_BYTES / 4];
  hn::StoreU(t, df, a);
  for (size_t i = 0; i < hn::Lanes(df); ++i) a[i] = std::atan(a[i]);
  return hn::LoadU(df, a);
}
template <class DF> hn::Vec<DF> powLanes(DF df, hn::Vec<DF> x, hn::Vec<DF> y) {
  alignas(64) float a[HWY_MAX_BYTES / 4], b[HWY_MAX_BYTES / 4];
  hn::StoreU(x, df, a);
  hn::StoreU(y, df, b);
  for (size_t i = 0; i < hn::Lanes(df); ++i) a[i] = std::pow(a[i], b[i]);
  return hn::LoadU(df, a);
}
}  // namespace HWY_NAMESPACE
}  // namespace tarnwick
HWY_AFTER_NAMESPACE();
#endif
