// The proof that the program's exponential, power, arc tangent, logarithm,
// sine and cosine give the C library's bits (glibc 2.36's expf, powf, logf,
// sinf and cosf in their fused multiply-add variants, and its atanf) for
// every argument of elementary_math_blocks.h: every float for the
// exponential, arc tangent, logarithm, sine and cosine, every x for each
// exponent the program uses, the growth ratios to every whole power, and
// 2^30 random pairs; and that the sine, cosine and tangent of every angle
// alpha, rounded to float, are the library's sin, cos and tan so rounded.
//
// Where the library is that release, the double results are swept too,
// against the library itself, with the count of arguments that differ: the
// tangent at alpha -+ kAtanMargin for every alpha (the bounds of the arc
// tangent's use), the arc cosine of a link's bearing at N random arguments
// in [0, 1] (--acos-count, default 2^30), with the bearing it gives, and the
// sun's sine, cosine, tangent, arc sine and arc cosine of the met companion
// at N random arguments each (--sun-count, default 2^30) in the ranges its
// dates and places reach.
//
//   elementary_math_check --make-digests FILE [--families NAME,...]
//       digests of the C library's results, block by block, merged into
//       FILE's digests of the other families (only with glibc
//       2.36 on a processor with fused multiply-adds and AVX2, where that
//       library takes the variants whose bits the records hold);
//   elementary_math_check [--forms NAME,...] [--families NAME,...] [--acos-count N] [--sun-count N]
//       recomputes every block with the one-at-a-time functions ("scalar")
//       and the lane functions on every instruction set this processor runs
//       (AVX3, AVX2, SSE4, SSSE3, SCALAR, as Highway names them) and compares
//       the digests with elementary_math_digests.txt, naming every block that
//       differs (and, where the C library is that release, the first
//       differing argument), then the double sweeps (families tan-bounds,
//       acos and sun; form scalar).
//
// Two threads. Exit status 0 when every block agrees, 1 when one differs or
// a family has no digests yet, 2 for a usage fault or a library that cannot
// make the digests.

#include <atomic>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gnu/libc-version.h>

#include "core/elementary_math.h"
#include "core/elementary_math_blocks.h"
#include "core/precise_math.h"
#include "dispersion/element_plume.h"
#include "dispersion/link_plume_setup.h"
#include "dispersion/lane_math_arrays.h"

extern "C" float expf(float);
extern "C" float powf(float, float);
extern "C" float atanf(float);
extern "C" float logf(float);
extern "C" float sinf(float);
extern "C" float cosf(float);
extern "C" double sin(double);
extern "C" double cos(double);
extern "C" double tan(double);
extern "C" double acos(double);
extern "C" double asin(double);

namespace {

// Through volatile pointers, so that the compiler calls the library's functions.
float (*volatile libraryExp)(float) = expf;
float (*volatile libraryPow)(float, float) = powf;
float (*volatile libraryAtan)(float) = atanf;
float (*volatile libraryLog)(float) = logf;
float (*volatile librarySinf)(float) = sinf;
float (*volatile libraryCosf)(float) = cosf;
double (*volatile librarySin)(double) = sin;
double (*volatile libraryCos)(double) = cos;
double (*volatile libraryTan)(double) = tan;
double (*volatile libraryAcos)(double) = acos;
double (*volatile libraryAsin)(double) = asin;

using Form = BlockForm;

float libraryResult(MathFunction f, float x, float y) {
  switch (f) {
    case MathFunction::exp: return libraryExp(x);
    case MathFunction::pow: return libraryPow(x, y);
    case MathFunction::atan: return libraryAtan(x);
    case MathFunction::log: return libraryLog(x);
    case MathFunction::sin: return librarySinf(x);
    case MathFunction::cos: return libraryCosf(x);
    case MathFunction::sinOfAlpha: return static_cast<float>(librarySin(x));
    case MathFunction::cosOfAlpha: return static_cast<float>(libraryCos(x));
    case MathFunction::tanOfAlpha: return static_cast<float>(libraryTan(x));
  }
  return 0;
}

void library(MathFunction f, const float* x, const float* y, float* out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) out[i] = libraryResult(f, x[i], y[i]);
}

bool libraryMakesTheDigests() {
  return std::strcmp(gnu_get_libc_version(), "2.36") == 0 && __builtin_cpu_supports("fma") &&
         __builtin_cpu_supports("avx2");
}

struct Block {
  const ArgumentFamily* family;
  int block;
};

std::vector<Block> blocksOf(const std::vector<ArgumentFamily>& families) {
  std::vector<Block> blocks;
  for (const ArgumentFamily& family : families)
    for (int b = 0; b < family.blocks; ++b) blocks.push_back({&family, b});
  return blocks;
}

// digest(block) for every block, on two threads.
std::vector<std::uint64_t> digestsBy(const Form& form, const std::vector<Block>& blocks) {
  std::vector<std::uint64_t> digests(blocks.size());
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    std::vector<float> x(kBlockSize), y(kBlockSize), out(kBlockSize);
    for (std::size_t i; (i = next++) < blocks.size();) {
      blockArguments(*blocks[i].family, blocks[i].block, x.data(), y.data());
      form(blocks[i].family->function, x.data(), y.data(), out.data(), kBlockSize);
      digests[i] = digestOf(out.data(), kBlockSize);
    }
  };
  std::thread other(work);
  work();
  other.join();
  return digests;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The first argument of the block where the form and the library differ.
void nameFirstDifference(const Form& form, const Block& block) {
  std::vector<float> x(kBlockSize), y(kBlockSize), ours(kBlockSize), theirs(kBlockSize);
  blockArguments(*block.family, block.block, x.data(), y.data());
  form(block.family->function, x.data(), y.data(), ours.data(), kBlockSize);
  library(block.family->function, x.data(), y.data(), theirs.data(), kBlockSize);
  for (std::size_t i = 0; i < kBlockSize; ++i)
    if (std::bit_cast<std::uint32_t>(ours[i]) != std::bit_cast<std::uint32_t>(theirs[i])) {
      std::printf("    first at x %a (bits %08x), y %a: %a here, %a in the C library\n", x[i],
                  std::bit_cast<std::uint32_t>(x[i]), y[i], ours[i], theirs[i]);
      return;
    }
}

std::vector<std::string> listOf(const std::string& text) {
  std::vector<std::string> items;
  std::stringstream in(text);
  for (std::string item; std::getline(in, item, ',');) items.push_back(item);
  return items;
}

bool wanted(const std::vector<std::string>& only, const std::string& name) {
  if (only.empty()) return true;
  for (const std::string& o : only)
    if (o == name || (o.size() < name.size() && name.compare(0, o.size(), o) == 0 && name[o.size()] == '^')) return true;
  return false;
}

int makeDigests(const std::string& path, const std::vector<std::string>& onlyFamilies) {
  if (!libraryMakesTheDigests()) {
    std::fprintf(stderr, "The digests are made with glibc 2.36 on a processor with FMA and AVX2; this is glibc %s%s.\n",
                 gnu_get_libc_version(), __builtin_cpu_supports("fma") ? "" : " without FMA");
    return 2;
  }
  std::vector<ArgumentFamily> families;
  for (const ArgumentFamily& f : argumentFamilies())
    if (wanted(onlyFamilies, f.name)) families.push_back(f);
  const std::vector<Block> blocks = blocksOf(families);
  const auto start = std::chrono::steady_clock::now();
  const std::vector<std::uint64_t> digests = digestsBy(library, blocks);
  // Merged into the file's other families, written in the families' order.
  std::ifstream in(path);
  Digests all = readDigests(in);
  in.close();
  for (std::size_t i = 0; i < blocks.size(); ++i) all[{blocks[i].family->name, blocks[i].block}] = digests[i];
  std::ofstream out(path);
  out << "# Digests of glibc 2.36's expf, powf, logf, sinf, cosf (FMA variants), atanf, and sin, cos\n"
         "# and tan rounded to float, per block of 2^24 arguments\n"
         "# (tests/core/elementary_math_blocks.cc): family, block, digest. Made by\n"
         "# elementary_math_check --make-digests; checked by make check-elementary-math.\n";
  for (const ArgumentFamily& family : argumentFamilies())
    for (int b = 0; b < family.blocks; ++b) {
      const auto found = all.find({family.name, b});
      if (found == all.end()) continue;
      char line[160];
      std::snprintf(line, sizeof line, "%s %d %016llx\n", family.name.c_str(), b,
                    static_cast<unsigned long long>(found->second));
      out << line;
    }
  out.close();
  if (!out) {
    std::fprintf(stderr, "Cannot write %s.\n", path.c_str());
    return 2;
  }
  std::printf("%zu blocks digested in %.0f s.\n", blocks.size(), secondsSince(start));
  return 0;
}

// ---- the double results, against the library itself ----

struct SweepCount {
  long long arguments = 0, differ = 0, recordsDiffer = 0;
};

// sweep(first, end, count) over [0, total) on two threads, counts summed.
template <typename Sweep>
SweepCount onTwoThreads(std::uint64_t total, const Sweep& sweep) {
  SweepCount halves[2];
  std::thread other([&] { sweep(0, total / 2, halves[0]); });
  sweep(total / 2, total, halves[1]);
  other.join();
  return {halves[0].arguments + halves[1].arguments, halves[0].differ + halves[1].differ,
          halves[0].recordsDiffer + halves[1].recordsDiffer};
}

bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// A well-mixed 64-bit value from a counter.
std::uint64_t mixedBits(std::uint64_t i) {
  std::uint64_t r = i + 0x9e3779b97f4a7c15 * (i + 1);
  r = (r ^ (r >> 30)) * 0xbf58476d1ce4e5b9;
  r = (r ^ (r >> 27)) * 0x94d049bb133111eb;
  return r ^ (r >> 31);
}

// tan(alpha - kAtanMargin) and tan(alpha + kAtanMargin) for every float alpha
// the program forms, by the quick tangent the program takes them with. No
// record holds them: they bound where the arc tangent decides, and on either
// side of a bound the order of alpha and the arc tangent is the same, so a
// bound a few units away cannot change a result.
SweepCount tanBoundsSweep() {
  const std::uint32_t first = std::bit_cast<std::uint32_t>(kAlphaMin), last = std::bit_cast<std::uint32_t>(kAlphaMax);
  return onTwoThreads(last - first + 1, [&](std::uint64_t from, std::uint64_t to, SweepCount& c) {
    for (std::uint64_t i = from; i < to; ++i) {
      const double alpha = std::bit_cast<float>(static_cast<std::uint32_t>(first + i));
      for (const double x : {alpha - kAtanMargin, alpha + kAtanMargin}) {
        ++c.arguments;
        if (!sameBits(quickTan(x), libraryTan(x))) ++c.differ;
      }
    }
  });
}

// The arc cosine at count arguments in [0, 1]: half of them uniform, half of
// random bits below 1 (down to 2^-60); the record holds the bearing's float,
// acos(r) * 57.295784 rounded to float.
SweepCount acosSweep(std::uint64_t count) {
  return onTwoThreads(count, [](std::uint64_t from, std::uint64_t to, SweepCount& c) {
    for (std::uint64_t i = from; i < to; ++i) {
      const std::uint64_t r = mixedBits(i);
      const double x = i % 2 ? static_cast<double>(r >> 11) * 0x1p-53
                             : std::bit_cast<double>((r & 0xfffffffffffff) | ((1022 - (r >> 58)) << 52));
      const double ours = preciseAcos(x), theirs = libraryAcos(x);
      ++c.arguments;
      if (sameBits(ours, theirs)) continue;
      ++c.differ;
      if (static_cast<float>(ours * 57.295784) != static_cast<float>(theirs * 57.295784)) ++c.recordsDiffer;
    }
  });
}

// The sun's functions at count random arguments each: the sine and cosine
// within 1000 radians (three times the mean anomaly a century on, and every
// latitude, declination and hour angle), the tangent of half the obliquity,
// the arc sine and arc cosine over [-1, 1]. The met companion rounds what
// they give to whole minutes and stability classes, so a unit in the last
// place of a double moves no record but at a boundary; the count is of
// arguments whose double differs.
void sunSweep(std::uint64_t count) {
  struct Function {
    const char* name;
    double (*ours)(double);
    double (*volatile* theirs)(double);
    double low, high;
  };
  static const Function kFunctions[] = {{"sin", preciseSin, &librarySin, -1000, 1000},
                                        {"cos", preciseCos, &libraryCos, -1000, 1000},
                                        {"tan", preciseTan, &libraryTan, 0.19, 0.22},
                                        {"asin", preciseAsin, &libraryAsin, -1, 1},
                                        {"acos", preciseAcos, &libraryAcos, -1, 1}};
  for (const Function& f : kFunctions) {
    const auto start = std::chrono::steady_clock::now();
    const SweepCount c = onTwoThreads(count, [&f](std::uint64_t from, std::uint64_t to, SweepCount& n) {
      for (std::uint64_t i = from; i < to; ++i) {
        const double x = f.low + (f.high - f.low) * (static_cast<double>(mixedBits(i) >> 11) * 0x1p-53);
        ++n.arguments;
        if (!sameBits(f.ours(x), (*f.theirs)(x))) ++n.differ;
      }
    });
    std::printf("sun %s (%.0f s): %lld arguments in [%g, %g], %lld differ by a unit.\n", f.name, secondsSince(start),
                c.arguments, f.low, f.high, c.differ);
    std::fflush(stdout);
  }
}

// The double sweeps wanted; false when a record would differ.
bool doubleSweeps(const std::vector<std::string>& onlyFamilies, std::uint64_t acosCount, std::uint64_t sunCount) {
  if (!libraryMakesTheDigests()) {
    std::printf("tan-bounds, acos, sun: not swept, the C library here is not glibc 2.36 with FMA.\n");
    return true;
  }
  bool recordsAgree = true;
  if (wanted(onlyFamilies, "tan-bounds")) {
    const auto start = std::chrono::steady_clock::now();
    const SweepCount c = tanBoundsSweep();
    std::printf("tan-bounds (%.0f s): %lld arguments, %lld differ by a few units (no record holds them).\n",
                secondsSince(start), c.arguments, c.differ);
  }
  if (wanted(onlyFamilies, "acos")) {
    const auto start = std::chrono::steady_clock::now();
    const SweepCount c = acosSweep(acosCount);
    std::printf("acos (%.0f s): %lld arguments, %lld differ, %lld of them in the bearing.\n", secondsSince(start),
                c.arguments, c.differ, c.recordsDiffer);
    recordsAgree = c.recordsDiffer == 0;
  }
  if (wanted(onlyFamilies, "sun")) sunSweep(sunCount);
  std::fflush(stdout);
  return recordsAgree;
}

int check(const std::vector<std::string>& onlyForms, const std::vector<std::string>& onlyFamilies,
          std::uint64_t acosCount, std::uint64_t sunCount) {
  std::ifstream in(digestFilePath());
  const Digests reference = readDigests(in);
  if (reference.empty()) {
    std::fprintf(stderr, "No digests in %s.\n", digestFilePath().c_str());
    return 2;
  }
  // A family without digests is named and leaves the proof incomplete.
  std::vector<ArgumentFamily> families;
  bool complete = true;
  for (const ArgumentFamily& f : argumentFamilies()) {
    if (!wanted(onlyFamilies, f.name)) continue;
    bool digested = true;
    for (int b = 0; b < f.blocks; ++b) digested &= reference.count({f.name, b}) > 0;
    if (digested) {
      families.push_back(f);
    } else {
      std::printf("%s: not checked, the digest file lacks its blocks (--make-digests --families %s).\n",
                  f.name.c_str(), f.name.c_str());
      complete = false;
    }
  }
  const std::vector<Block> blocks = blocksOf(families);

  struct Named {
    std::string name;
    Form form;
    std::int64_t target;
  };
  std::vector<Named> forms;
  if (wanted(onlyForms, "scalar")) forms.push_back({"scalar", computeOneAtATime, 0});
  for (const LaneMathTarget& t : laneMathTargets()) {
    if (!wanted(onlyForms, t.name)) continue;
    if (t.runsHere)
      forms.push_back({t.name, computeInLanes, t.target});
    else
      std::printf("%s: not run, this processor lacks it.\n", t.name.c_str());
  }

  bool allAgree = true;
  const bool canName = libraryMakesTheDigests();
  std::vector<Block> laneBlocks;
  for (const Block& b : blocks)
    if (hasLaneForm(b.family->function)) laneBlocks.push_back(b);
  for (const Named& form : forms) {
    if (form.target != 0) useLaneMathTarget(form.target);
    const std::vector<Block>& formBlocks = form.target != 0 ? laneBlocks : blocks;
    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::uint64_t> digests = digestsBy(form.form, formBlocks);
    std::map<MathFunction, std::pair<long long, long long>> counts;  // arguments, blocks that differ
    for (std::size_t i = 0; i < formBlocks.size(); ++i) {
      const Block& block = formBlocks[i];
      auto& c = counts[block.family->function];
      c.first += kBlockSize;
      if (digests[i] == reference.at({block.family->name, block.block})) continue;
      ++c.second;
      allAgree = false;
      std::printf("  %s: %s block %d differs\n", form.name.c_str(), block.family->name.c_str(), block.block);
      if (canName) nameFirstDifference(form.form, block);
    }
    std::printf("%s (%.0f s):", form.name.c_str(), secondsSince(start));
    for (const auto& [function, c] : counts)
      std::printf("  %s %lld arguments, %lld blocks differ;", functionName(function), c.first, c.second);
    std::printf("\n");
    std::fflush(stdout);
  }
  if (wanted(onlyForms, "scalar")) allAgree &= doubleSweeps(onlyFamilies, acosCount, sunCount);
  return allAgree && complete ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> onlyForms, onlyFamilies;
  std::string makeDigestsTo;
  std::uint64_t acosCount = std::uint64_t{1} << 30, sunCount = std::uint64_t{1} << 30;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--make-digests" && i + 1 < argc) {
      makeDigestsTo = argv[++i];
    } else if (arg == "--forms" && i + 1 < argc) {
      onlyForms = listOf(argv[++i]);
    } else if (arg == "--families" && i + 1 < argc) {
      onlyFamilies = listOf(argv[++i]);
    } else if (arg == "--acos-count" && i + 1 < argc) {
      acosCount = std::stoull(argv[++i]);
    } else if (arg == "--sun-count" && i + 1 < argc) {
      sunCount = std::stoull(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: %s [--make-digests FILE | --forms NAME,...] [--families NAME,...] [--acos-count N] [--sun-count N]\n",
                   argv[0]);
      return 2;
    }
  }
  if (!makeDigestsTo.empty()) return makeDigests(makeDigestsTo, onlyFamilies);
  return check(onlyForms, onlyFamilies, acosCount, sunCount);
}
