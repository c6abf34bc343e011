// Compares the lane kernels' tabled exponential with the C library's expf
// for every one of the 2^32 float arguments, bit for bit (not a number
// included). lane_kernels.cc lets the kernels use the tabled exponential
// only with the C library releases listed there; run this check
// (make check-exp) on a release before adding it to that list.
//
//     exp_every_float
//
// Exit status 0 when every argument agrees, 1 at the first that does not,
// 2 when this processor cannot run the tabled exponential.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "dispersion/element_lanes.h"

#if defined(__GLIBC__)
#include <gnu/libc-version.h>
#endif

namespace {

// Through a volatile pointer, so that the compiler calls the library's expf.
float (*volatile libraryExp)(float) = expf;

std::uint32_t bitsOf(float v) {
  std::uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// Arguments first .. last - 1 (as bit patterns); the first that differs, or last.
std::uint64_t firstDifference(std::uint64_t first, std::uint64_t last) {
  constexpr int kChunk = 1 << 16;
  std::vector<float> t(kChunk), tabled(kChunk);
  for (std::uint64_t start = first; start < last; start += kChunk) {
    for (int i = 0; i < kChunk; ++i) {
      const std::uint32_t bits = static_cast<std::uint32_t>(start + i);
      std::memcpy(&t[i], &bits, sizeof bits);
    }
    exponentialLanesAvx512Exp(t.data(), kChunk, tabled.data());
    for (int i = 0; i < kChunk; ++i)
      if (bitsOf(tabled[i]) != bitsOf(libraryExp(t[i]))) return start + i;
  }
  return last;
}

}  // namespace

int main() {
#if defined(__x86_64__)
  if (!__builtin_cpu_supports("avx512f") || !__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) {
    std::printf("Not checked: this processor lacks AVX512, AVX2 or fused multiply-adds.\n");
    return 2;
  }
#if defined(__GLIBC__)
  std::printf("C library release %s, every float argument:\n", gnu_get_libc_version());
#endif
  const unsigned workers = std::thread::hardware_concurrency() > 0 ? std::thread::hardware_concurrency() : 1;
  constexpr std::uint64_t kArguments = std::uint64_t{1} << 32;
  std::vector<std::uint64_t> found(workers);
  std::vector<std::thread> threads;
  for (unsigned w = 0; w < workers; ++w)
    threads.emplace_back([&, w] { found[w] = firstDifference(kArguments * w / workers, kArguments * (w + 1) / workers); });
  for (std::thread& t : threads) t.join();
  for (unsigned w = 0; w < workers; ++w)
    if (found[w] != kArguments * (w + 1) / workers) {
      const std::uint32_t bits = static_cast<std::uint32_t>(found[w]);
      float t, tabled;
      std::memcpy(&t, &bits, sizeof bits);
      exponentialLanesAvx512Exp(&t, 1, &tabled);
      std::printf("expf(%a) (bits %08x) is %a, the tabled exponential gives %a.\n", t, bits, libraryExp(t), tabled);
      return 1;
    }
  std::printf("all 4294967296 agree bit for bit.\n");
  return 0;
#else
  std::printf("Not checked: the tabled exponential is built for x86-64 only.\n");
  return 2;
#endif
}
