// A link's row rounded to tenths across the lanes: roundedToTenths in the
// same operations and order, a whole float vector of cells at a time
// (included from lane_kernels.cc once per instruction set). Each step is
// exact, the truncation included, so every lane gives the bits of the
// one-at-a-time rounding.

#if defined(TARNWICK_TENTHS_LANES_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef TARNWICK_TENTHS_LANES_INL_H_
#undef TARNWICK_TENTHS_LANES_INL_H_
#else
#define TARNWICK_TENTHS_LANES_INL_H_
#endif

#include "dispersion/element_lanes.h"
#include "dispersion/lane_basics-inl.h"

HWY_BEFORE_NAMESPACE();
namespace tarnwick {
namespace HWY_NAMESPACE {

// roundedToTenths across the lanes of one vector.
template <class D>
HWY_INLINE hn::Vec<D> tenthsOf(D d, hn::Vec<D> cells, hn::Vec<D> calmFactor) {
  const hn::Vec<D> ten = hn::Set(d, 10.0f);
  return hn::Div(hn::Trunc(hn::Mul(hn::Add(hn::Mul(ten, cells), hn::Set(d, 0.5f)), calmFactor)), ten);
}

// The cells a vector at a time; the last ones, fewer than a vector holds,
// through a vector's worth of room on the stack, so that nothing past the
// row is read or written.
void tenthsLanes(float* cells, int count, float calmFactor) {
  const hn::ScalableTag<float> d;
  const int lanes = static_cast<int>(hn::Lanes(d));
  const hn::Vec<decltype(d)> factor = hn::Set(d, calmFactor);
  int i = 0;
  for (; i + lanes <= count; i += lanes) hn::StoreU(tenthsOf(d, hn::LoadU(d, cells + i), factor), d, cells + i);
  if (i == count) return;
  HWY_ALIGN float rest[HWY_MAX_BYTES / sizeof(float)] = {};
  const int left = count - i;
  for (int k = 0; k < left; ++k) rest[k] = cells[i + k];
  hn::Store(tenthsOf(d, hn::Load(d, rest), factor), d, rest);
  for (int k = 0; k < left; ++k) cells[i + k] = rest[k];
}

}  // namespace HWY_NAMESPACE
}  // namespace tarnwick
HWY_AFTER_NAMESPACE();

#endif  // TARNWICK_TENTHS_LANES_INL_H_
