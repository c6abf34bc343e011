// The proof that the program's exponential, power and arc tangent give the C
// library's bits (glibc 2.36's expf and powf in their fused multiply-add
// variants, and its atanf) for every argument of elementary_math_blocks.h:
// every float for the exponential and the arc tangent, every x for each
// exponent the program uses, the growth ratios to every whole power, and
// 2^30 random pairs.
//
//   elementary_math_check --make-digests FILE [--families NAME,...]
//       digests of the C library's results, block by block, merged into
//       FILE's digests of the other families (only with glibc
//       2.36 on a processor with fused multiply-adds and AVX2, where that
//       library takes the variants whose bits the records hold);
//   elementary_math_check [--forms NAME,...] [--families NAME,...]
//       recomputes every block with the one-at-a-time functions ("scalar")
//       and the lane functions on every instruction set this processor runs
//       (AVX3, AVX2, SSE4, SSSE3, SCALAR, as Highway names them) and compares
//       the digests with elementary_math_digests.txt, naming every block that
//       differs (and, where the C library is that release, the first
//       differing argument).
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
#include "dispersion/lane_math_arrays.h"

extern "C" float expf(float);
extern "C" float powf(float, float);
extern "C" float atanf(float);

namespace {

// Through volatile pointers, so that the compiler calls the library's functions.
float (*volatile libraryExp)(float) = expf;
float (*volatile libraryPow)(float, float) = powf;
float (*volatile libraryAtan)(float) = atanf;

using Form = BlockForm;

void library(MathFunction f, const float* x, const float* y, float* out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    out[i] = f == MathFunction::exp ? libraryExp(x[i]) : f == MathFunction::pow ? libraryPow(x[i], y[i]) : libraryAtan(x[i]);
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
  out << "# Digests of glibc 2.36's expf, powf (FMA variants) and atanf, per block of 2^24 arguments\n"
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

int check(const std::vector<std::string>& onlyForms, const std::vector<std::string>& onlyFamilies) {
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
  for (const Named& form : forms) {
    if (form.target != 0) useLaneMathTarget(form.target);
    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::uint64_t> digests = digestsBy(form.form, blocks);
    std::map<MathFunction, std::pair<long long, long long>> counts;  // arguments, blocks that differ
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      auto& c = counts[blocks[i].family->function];
      c.first += kBlockSize;
      if (digests[i] == reference.at({blocks[i].family->name, blocks[i].block})) continue;
      ++c.second;
      allAgree = false;
      std::printf("  %s: %s block %d differs\n", form.name.c_str(), blocks[i].family->name.c_str(), blocks[i].block);
      if (canName) nameFirstDifference(form.form, blocks[i]);
    }
    std::printf("%s (%.0f s):", form.name.c_str(), secondsSince(start));
    for (const auto& [function, c] : counts)
      std::printf("  %s %lld arguments, %lld blocks differ;", function == MathFunction::exp ? "exp" : function == MathFunction::pow ? "pow" : "atan",
                  c.first, c.second);
    std::printf("\n");
    std::fflush(stdout);
  }
  return allAgree && complete ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> onlyForms, onlyFamilies;
  std::string makeDigestsTo;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--make-digests" && i + 1 < argc) {
      makeDigestsTo = argv[++i];
    } else if (arg == "--forms" && i + 1 < argc) {
      onlyForms = listOf(argv[++i]);
    } else if (arg == "--families" && i + 1 < argc) {
      onlyFamilies = listOf(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: %s [--make-digests FILE | --forms NAME,...] [--families NAME,...]\n", argv[0]);
      return 2;
    }
  }
  if (!makeDigestsTo.empty()) return makeDigests(makeDigestsTo, onlyFamilies);
  return check(onlyForms, onlyFamilies);
}
