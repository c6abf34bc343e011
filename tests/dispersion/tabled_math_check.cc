// Compares the lane kernels' tabled exponential and power with the C
// library's expf and powf, bit for bit (not a number included):
//   - expf at every one of the 2^32 float arguments;
//   - powf(x, y) at every one of the 2^32 floats x, for each exponent y of
//     a list: the lateral exponents of the benchmark decks and a spread of
//     vertical ones (the exponents the element plume raises to);
//   - powf at a billion random pairs, y anywhere from 0 to 4.
// lane_kernels.cc lets the kernels use the tabled functions only with the C
// library releases listed there; run this check (make check-tabled-math) on
// a release before adding it to that list.
//
// Exit status 0 when every argument agrees, 1 at the first that does not,
// 2 when this processor cannot run the tabled functions.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <thread>
#include <vector>

#include "dispersion/element_lanes.h"

#if defined(__GLIBC__)
#include <gnu/libc-version.h>
#endif

extern "C" float expf(float);
extern "C" float powf(float, float);

namespace {

// Through volatile pointers, so that the compiler calls the library's functions.
float (*volatile libraryExp)(float) = expf;
float (*volatile libraryPow)(float, float) = powf;

std::uint32_t bitsOf(float v) {
  std::uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}
float floatOf(std::uint32_t b) {
  float v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

constexpr std::uint64_t kEveryFloat = std::uint64_t{1} << 32;

// Runs check(first, last) over 0 .. count - 1 on every processor; the
// smallest argument that differs, or count.
std::uint64_t firstDifference(std::uint64_t count,
                              const std::function<std::uint64_t(std::uint64_t, std::uint64_t)>& check) {
  const unsigned workers = std::thread::hardware_concurrency() > 0 ? std::thread::hardware_concurrency() : 1;
  std::vector<std::uint64_t> found(workers);
  std::vector<std::thread> threads;
  for (unsigned w = 0; w < workers; ++w)
    threads.emplace_back([&, w] {
      const std::uint64_t last = count * (w + 1) / workers;
      found[w] = check(count * w / workers, last);
      if (found[w] == last) found[w] = count;
    });
  for (std::thread& t : threads) t.join();
  std::uint64_t first = count;
  for (std::uint64_t f : found) first = f < first ? f : first;
  return first;
}

constexpr int kChunk = 1 << 16;

std::uint64_t expDifference(std::uint64_t first, std::uint64_t last) {
  std::vector<float> t(kChunk), tabled(kChunk);
  for (std::uint64_t start = first; start < last; start += kChunk) {
    const int n = static_cast<int>(last - start < kChunk ? last - start : kChunk);
    for (int i = 0; i < n; ++i) t[i] = floatOf(static_cast<std::uint32_t>(start + i));
    exponentialLanesAvx512Tabled(t.data(), n, tabled.data());
    for (int i = 0; i < n; ++i)
      if (bitsOf(tabled[i]) != bitsOf(libraryExp(t[i]))) return start + i;
  }
  return last;
}

std::uint64_t powDifference(float y, std::uint64_t first, std::uint64_t last) {
  std::vector<float> x(kChunk), tabled(kChunk);
  for (std::uint64_t start = first; start < last; start += kChunk) {
    const int n = static_cast<int>(last - start < kChunk ? last - start : kChunk);
    for (int i = 0; i < n; ++i) x[i] = floatOf(static_cast<std::uint32_t>(start + i));
    powerLanesAvx512Tabled(x.data(), n, y, tabled.data());
    for (int i = 0; i < n; ++i)
      if (bitsOf(tabled[i]) != bitsOf(libraryPow(x[i], y))) return start + i;
  }
  return last;
}

// Random pairs: pair p takes the p-th values of generators seeded by p's block.
std::uint64_t randomPairsDifference(std::uint64_t first, std::uint64_t last, float& badY) {
  constexpr int kBlock = 64;
  float x[kBlock], tabled[kBlock];
  for (std::uint64_t start = first; start < last; start += kBlock) {
    std::mt19937 random(static_cast<unsigned>(start / kBlock));
    const float y = std::uniform_real_distribution<float>(0.0f, 4.0f)(random);
    for (int i = 0; i < kBlock; ++i) x[i] = floatOf(random());
    powerLanesAvx512Tabled(x, kBlock, y, tabled);
    for (int i = 0; i < kBlock; ++i)
      if (bitsOf(tabled[i]) != bitsOf(libraryPow(x[i], y))) {
        badY = y;
        return start + i;
      }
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
  std::printf("C library release %s:\n", gnu_get_libc_version());
#endif
  const std::uint64_t badExp = firstDifference(kEveryFloat, expDifference);
  if (badExp != kEveryFloat) {
    const float t = floatOf(static_cast<std::uint32_t>(badExp)), tabled = [&] {
      float v;
      exponentialLanesAvx512Tabled(&t, 1, &v);
      return v;
    }();
    std::printf("expf(%a) is %a, the tabled exponential gives %a.\n", t, libraryExp(t), tabled);
    return 1;
  }
  std::printf("  expf: all 4294967296 arguments agree bit for bit.\n");

  // The lateral exponents of the benchmark decks (classes 1 to 6), then vertical ones.
  const float exponents[] = {0x1.b3735p-1f, 0x1.b37b9cp-1f, 0x1.b37daap-1f, 0x1.b3784p-1f, 0x1.b3671p-1f,
                             0x1.b37a86p-1f, 0.5f, 0.6133f, 0.75f, 0.9f, 1.0f, 1.1927f, 1.5f, 2.0f};
  for (float y : exponents) {
    const std::uint64_t bad =
        firstDifference(kEveryFloat, [y](std::uint64_t a, std::uint64_t b) { return powDifference(y, a, b); });
    if (bad != kEveryFloat) {
      const float x = floatOf(static_cast<std::uint32_t>(bad));
      float tabled;
      powerLanesAvx512Tabled(&x, 1, y, &tabled);
      std::printf("powf(%a, %a) is %a, the tabled power gives %a.\n", x, y, libraryPow(x, y), tabled);
      return 1;
    }
    std::printf("  powf(x, %a): all 4294967296 x agree bit for bit.\n", y);
  }

  constexpr std::uint64_t kPairs = 1000000000;
  float badY = 0;
  const std::uint64_t bad = firstDifference(
      kPairs, [&badY](std::uint64_t a, std::uint64_t b) { return randomPairsDifference(a, b, badY); });
  if (bad != kPairs) {
    std::printf("powf differs at random pair %llu (y %a).\n", static_cast<unsigned long long>(bad), badY);
    return 1;
  }
  std::printf("  powf: %llu random pairs agree bit for bit.\n", static_cast<unsigned long long>(kPairs));
  return 0;
#else
  std::printf("Not checked: the tabled functions are built for x86-64 only.\n");
  return 2;
#endif
}
