/*
 * Runs the lane exponential, power and arc tangent over plain float arrays on an instruction set
 * chosen at run time. foreach_target.h includes the code again for each compiled target, so the
 * functions in HWY_NAMESPACE exist once per target, while the part under HWY_ONCE is compiled a
 * single time. A call goes from a global function through Highway's dispatch table to the copy for
 * the current target, where overLanes feeds the arrays to the lane function.
 */
#include "dispersion/lane_math_arrays.h"

#include <utility>

#undef HWY_TARGET_INCLUDE
// Must name this very file, since foreach_target.h includes it by this path once per target.
#define HWY_TARGET_INCLUDE "dispersion/lane_math_arrays.cc"
#include "hwy/foreach_target.h"  // IWYU pragma: keep

#include "dispersion/lane_math-inl.h"
#include "hwy/highway.h"

HWY_BEFORE_NAMESPACE();
namespace tarnwick {
namespace HWY_NAMESPACE {

using DD = hn::ScalableTag<double>;
using DF = hn::Rebind<float, DD>;

// f on every whole vector of the arrays, then on the last lanes padded with
// copies of the first remaining argument.
template <class D, class Function, class... Arrays, std::size_t... k>
void overLanes(D d, std::size_t count, Function f, hn::TFromD<D>* out, std::index_sequence<k...>,
               const Arrays*... in) {
  const std::size_t lanes = hn::Lanes(d);
  std::size_t i = 0;
  for (; i + lanes <= count; i += lanes) hn::StoreU(f(hn::LoadU(d, in + i)...), d, out + i);
  // Also covers a count of 0, and keeps the padding below from reading in[count], past the end.
  if (i == count) return;
  HWY_ALIGN hn::TFromD<D> last[sizeof...(Arrays)][HWY_MAX_BYTES / sizeof(hn::TFromD<D>)];
  HWY_ALIGN hn::TFromD<D> result[HWY_MAX_BYTES / sizeof(hn::TFromD<D>)];
  const hn::TFromD<D>* arrays[] = {in...};
  // With 4 lanes and a count of 10 the loop above stops at i = 8; the padded vector holds elements
  // 8, 9, 8, 8, and only its first two results are copied out.
  for (std::size_t a = 0; a < sizeof...(Arrays); ++a)
    for (std::size_t j = 0; j < lanes; ++j) last[a][j] = arrays[a][i + j < count ? i + j : i];
  hn::Store(f(hn::Load(d, last[k])...), d, result);
  for (std::size_t j = 0; i + j < count; ++j) out[i + j] = result[j];
}

void ExpOver(const float* t, float* out, std::size_t count) {
  // DF has as many floats as a full vector has doubles, so a 256-bit target takes 4 floats at a
  // time, not 8.
  const DF df;
  overLanes(df, count, [df](auto v) { return expLanes(df, v); }, out, std::make_index_sequence<1>(), t);
}
void PowOver(const float* x, const float* y, float* out, std::size_t count) {
  const DF df;
  overLanes(df, count, [df](auto a, auto b) { return powLanes(df, a, b); }, out, std::make_index_sequence<2>(), x, y);
}
void PowOfOneExponentOver(const float* x, float y, float* out, std::size_t count) {
  const DF df;
  overLanes(df, count, [df, y](auto a) { return powLanes(df, a, y); }, out, std::make_index_sequence<1>(), x);
}
void AtanOver(const float* x, float* out, std::size_t count) {
  const DF df;
  overLanes(df, count, [df](auto v) { return atanLanes(df, v); }, out, std::make_index_sequence<1>(), x);
}

}  // namespace HWY_NAMESPACE
}  // namespace tarnwick
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace tarnwick {
HWY_EXPORT(ExpOver);
HWY_EXPORT(PowOver);
HWY_EXPORT(PowOfOneExponentOver);
HWY_EXPORT(AtanOver);
}  // namespace tarnwick

std::vector<LaneMathTarget> laneMathTargets() {
  std::vector<LaneMathTarget> targets;
  const std::int64_t supported = hwy::SupportedTargets();
  // Takes the lowest set bit and clears it each time round: 0b1100 gives 0b0100, then 0b1000.
  for (std::int64_t rest = HWY_TARGETS; rest != 0; rest &= rest - 1) {
    const std::int64_t target = rest & -rest;  // lower bits are the wider sets
    targets.push_back({target, hwy::TargetName(target), (supported & target) != 0});
  }
  return targets;
}

void useLaneMathTarget(std::int64_t target) { hwy::SetSupportedTargetsForTest(target); }

void expOverLanes(const float* t, float* out, std::size_t count) {
  HWY_DYNAMIC_DISPATCH(tarnwick::ExpOver)(t, out, count);
}
void powOverLanes(const float* x, const float* y, float* out, std::size_t count) {
  HWY_DYNAMIC_DISPATCH(tarnwick::PowOver)(x, y, out, count);
}
void powOfOneExponentOverLanes(const float* x, float y, float* out, std::size_t count) {
  HWY_DYNAMIC_DISPATCH(tarnwick::PowOfOneExponentOver)(x, y, out, count);
}
void atanOverLanes(const float* x, float* out, std::size_t count) {
  HWY_DYNAMIC_DISPATCH(tarnwick::AtanOver)(x, out, count);
}

// y is passed on for pow alone; an f that is none of the three leaves out unwritten.
void computeInLanes(MathFunction f, const float* x, const float* y, float* out, std::size_t count) {
  if (f == MathFunction::exp) expOverLanes(x, out, count);
  if (f == MathFunction::pow) powOverLanes(x, y, out, count);
  if (f == MathFunction::atan) atanOverLanes(x, out, count);
}
#endif
