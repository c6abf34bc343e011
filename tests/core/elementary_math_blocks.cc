#include "core/elementary_math_blocks.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include "core/elementary_math.h"
#include "core/precise_math.h"
#include "core/run_state.h"
#include "dispersion/dispersion_setup.h"
#include "dispersion/element_ladder.h"
#include "dispersion/link_plume_setup.h"

namespace {

// The lateral spread exponents of the six classes, as the program forms them
// from the averaging time and the roughness, for the averaging time of every
// shipped deck (60 minutes) and the roughness of each (10, 100, 108 and 175
// cm). Other decks form other exponents; the random pairs cover the range.
std::vector<float> lateralExponents() {
  std::set<std::uint32_t> seen;
  std::vector<float> exponents;
  for (const float Z0 : {10.0f, 100.0f, 108.0f, 175.0f}) {
    RunState state;
    state.ATIM = 60;
    state.Z0 = Z0;
    setupDispersion(state);
    for (int k = 1; k <= 6; ++k)
      if (seen.insert(std::bit_cast<std::uint32_t>(state.dispersion.sigmaYExp[k])).second)
        exponents.push_back(state.dispersion.sigmaYExp[k]);
  }
  return exponents;
}

std::string hexName(float y) {
  char text[32];
  std::snprintf(text, sizeof text, "%a", static_cast<double>(y));
  return text;
}

// A well-mixed 64-bit value from a counter (splitmix64).
std::uint64_t mixed(std::uint64_t n) {
  n += 0x9e3779b97f4a7c15;
  n = (n ^ (n >> 30)) * 0xbf58476d1ce4e5b9;
  n = (n ^ (n >> 27)) * 0x94d049bb133111eb;
  return n ^ (n >> 31);
}

constexpr int kEveryFloatBlocks = 256;  // 2^32 / 2^24

std::uint32_t alphaBits(float a) { return std::bit_cast<std::uint32_t>(a); }
const int kAlphaBlocks = static_cast<int>((alphaBits(kAlphaMax) - alphaBits(kAlphaMin)) / kBlockSize + 1);

}  // namespace

std::vector<ArgumentFamily> argumentFamilies() {
  std::vector<ArgumentFamily> families = {
      {"exp", MathFunction::exp, ArgumentFamily::everyFloat, 0, kEveryFloatBlocks},
      {"atan", MathFunction::atan, ArgumentFamily::everyFloat, 0, kEveryFloatBlocks},
      {"log", MathFunction::log, ArgumentFamily::everyFloat, 0, kEveryFloatBlocks},
      {"sin", MathFunction::sin, ArgumentFamily::everyFloat, 0, kEveryFloatBlocks},
      {"cos", MathFunction::cos, ArgumentFamily::everyFloat, 0, kEveryFloatBlocks},
      {"sin-alpha", MathFunction::sinOfAlpha, ArgumentFamily::alphas, 0, kAlphaBlocks},
      {"cos-alpha", MathFunction::cosOfAlpha, ArgumentFamily::alphas, 0, kAlphaBlocks},
      {"tan-alpha", MathFunction::tanOfAlpha, ArgumentFamily::alphas, 0, kAlphaBlocks},
  };
  // The fixed exponents of the time, roughness and depressed-section factors,
  // the lateral exponents, and whole and vertical exponents across the range.
  std::vector<float> exponents = {0.2f, 0.07f, 0.83f};
  for (float y : lateralExponents()) exponents.push_back(y);
  for (float y : {0.5f, 1.0f, 1.5f, 2.0f, 3.0f}) exponents.push_back(y);
  for (float y : exponents)
    families.push_back({"pow^" + hexName(y), MathFunction::pow, ArgumentFamily::everyFloatToY, y, kEveryFloatBlocks});
  // The element walk's growth ratios to every whole power below 2^22.
  families.push_back({"pow-growth", MathFunction::pow, ArgumentFamily::growthPowers, 0, 1});
  // 2^30 random pairs: x positive, 2^-24 to 2^24, y from 0 to 4 in steps of 2^-22.
  families.push_back({"pow-random", MathFunction::pow, ArgumentFamily::randomPairs, 0, 64});
  return families;
}

void blockArguments(const ArgumentFamily& family, int block, float* x, float* y) {
  const std::uint64_t first = static_cast<std::uint64_t>(block) * kBlockSize;
  for (std::size_t i = 0; i < kBlockSize; ++i) {
    const std::uint64_t n = first + i;
    switch (family.arguments) {
      case ArgumentFamily::everyFloat:
        x[i] = std::bit_cast<float>(static_cast<std::uint32_t>(n));
        break;
      case ArgumentFamily::everyFloatToY:
        x[i] = std::bit_cast<float>(static_cast<std::uint32_t>(n));
        y[i] = family.y;
        break;
      case ArgumentFamily::growthPowers:
        x[i] = kGrowthRatios[n % kGrowthRatioCount];
        y[i] = static_cast<float>(n / kGrowthRatioCount);
        break;
      case ArgumentFamily::randomPairs: {
        const std::uint64_t r = mixed(n);
        const std::uint32_t exponent = 127 - 24 + static_cast<std::uint32_t>((r >> 23) % 49);
        x[i] = std::bit_cast<float>((exponent << 23) | static_cast<std::uint32_t>(r & 0x7fffff));
        y[i] = static_cast<float>((r >> 40) & 0xffffff) * 0x1p-22f;
        break;
      }
      case ArgumentFamily::alphas:
        x[i] = std::bit_cast<float>(static_cast<std::uint32_t>(
            std::min<std::uint64_t>(alphaBits(kAlphaMin) + n, alphaBits(kAlphaMax))));
        break;
    }
  }
}

std::uint64_t digestOf(const float* results, std::size_t count) {
  std::uint64_t h = 0xcbf29ce484222325;
  for (std::size_t i = 0; i < count; ++i) h = (h ^ std::bit_cast<std::uint32_t>(results[i])) * 0x100000001b3;
  return h;
}

Digests readDigests(std::istream& in) {
  Digests digests;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string family;
    int block;
    std::uint64_t digest;
    if (fields >> family >> block >> std::hex >> digest) digests[{family, block}] = digest;
  }
  return digests;
}

std::string digestFilePath() { return std::string(TARNWICK_SOURCE_DIR) + "/tests/core/elementary_math_digests.txt"; }

std::vector<std::pair<std::string, int>> sampleBlocks() {
  // Blocks of every float are the floats whose top byte is the block number:
  // for the sine and cosine 0x42 and 0x43 hold the reduction's change at 120,
  // 0xcf and 0x7f the bits of 2/pi for large arguments, infinities and not a
  // number; the last alpha block reaches pi/2.
  return {{"exp", 0x42},        {"exp", 0xc2},        {"exp", 0x7f},  {"atan", 0x4c},
          {"atan", 0xff},       {"pow^0x1.99999ap-3", 0x00}, {"pow^0x1.99999ap-3", 0x80},
          {"pow^0x1.8p+1", 0xff}, {"pow^0x1.8p+1", 0x42}, {"pow-growth", 0}, {"pow-random", 0},
          {"log", 0x00},        {"log", 0x3f},        {"log", 0xbf},  {"log", 0x7f},
          {"sin", 0x3f},        {"sin", 0x42},        {"sin", 0xcf},  {"cos", 0xbf},
          {"cos", 0x43},        {"cos", 0x7f},        {"sin-alpha", 0}, {"cos-alpha", kAlphaBlocks - 1},
          {"tan-alpha", kAlphaBlocks - 1}};
}

std::vector<std::string> sampleBlocksThatDiffer(const BlockForm& compute, bool lanesOnly) {
  std::ifstream in(digestFilePath());
  const Digests reference = readDigests(in);
  const std::vector<ArgumentFamily> families = argumentFamilies();
  std::vector<float> x(kBlockSize), y(kBlockSize), out(kBlockSize);
  std::vector<std::string> differing;
  for (const auto& [name, block] : sampleBlocks()) {
    const std::string where = name + " " + std::to_string(block);
    const auto family = std::find_if(families.begin(), families.end(), [&](const auto& f) { return f.name == name; });
    if (family == families.end() || !reference.count({name, block})) {
      differing.push_back(where + " (no such block)");
      continue;
    }
    if (lanesOnly && !hasLaneForm(family->function)) continue;
    blockArguments(*family, block, x.data(), y.data());
    compute(family->function, x.data(), y.data(), out.data(), kBlockSize);
    if (digestOf(out.data(), kBlockSize) != reference.at({name, block})) differing.push_back(where);
  }
  return differing;
}

bool hasLaneForm(MathFunction f) { return f == MathFunction::exp || f == MathFunction::pow || f == MathFunction::atan; }

const char* functionName(MathFunction f) {
  constexpr const char* kNames[] = {"exp", "pow", "atan", "log", "sin", "cos", "sin-alpha", "cos-alpha", "tan-alpha"};
  return kNames[static_cast<int>(f)];
}

namespace {

float oneAtATime(MathFunction f, float x, float y) {
  switch (f) {
    case MathFunction::exp: return ownExp(x);
    case MathFunction::pow: return ownPow(x, y);
    case MathFunction::atan: return ownAtan(x);
    case MathFunction::log: return ownLog(x);
    case MathFunction::sin: return ownSin(x);
    case MathFunction::cos: return ownCos(x);
    // The angle's functions in double, rounded to float, as the program takes them.
    case MathFunction::sinOfAlpha: return trigonometryToFloat(x).sin;
    case MathFunction::cosOfAlpha: return trigonometryToFloat(x).cos;
    case MathFunction::tanOfAlpha: return trigonometryToFloat(x).tan;
  }
  return 0;
}

}  // namespace

void computeOneAtATime(MathFunction f, const float* x, const float* y, float* out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) out[i] = oneAtATime(f, x[i], y[i]);
}

std::vector<PowCase> specialPowCases() {
  constexpr std::uint32_t one = 0x3f800000, minusOne = 0xbf800000, two = 0x40000000, half = 0x3f000000,
                          zero = 0, minusZero = 0x80000000, inf = 0x7f800000, minusInf = 0xff800000,
                          quiet = 0x7fc00001, signaling = 0x7f800002, minusQuiet = 0xffc00003;
  return {
      {two, zero, one},           {quiet, minusZero, one},    {signaling, zero, 0x7fc00002},
      {one, quiet, one},          {one, signaling, 0x7fc00002}, {one, inf, one},
      {minusOne, inf, one},       {minusOne, minusInf, one},  {half, inf, zero},
      {half, minusInf, inf},      {two, inf, inf},            {two, minusInf, zero},
      {quiet, signaling, quiet},  {signaling, quiet, 0x7fc00002}, {two, minusQuiet, minusQuiet},
      {minusQuiet, two, minusQuiet}, {minusQuiet, 0x40400000, 0x7fc00003},  // a NaN x to an odd power: sign turned
      {minusZero, 0xc0400000, minusInf}, {zero, 0xbf000000, inf},  {minusInf, 0x40400000, minusInf},
      {minusInf, 0xc0400000, minusZero}, {minusInf, half, inf},   {0xc0000000, half, 0xffc00000},
  };
}

MulAddCases mulAddCases(std::size_t randomCount) {
  MulAddCases m;
  const auto add = [&m](double a, double b, double c) {
    m.a.push_back(a);
    m.b.push_back(b);
    m.c.push_back(c);
  };
  const double inf = std::numeric_limits<double>::infinity(), tiny = std::numeric_limits<double>::denorm_min();
  const double eps = 0x1p-52;
  add(1 + eps, 1 + eps, -1);                   // the product's low bits alone
  add(1 + eps, 1 - eps, -1);                   // exact cancellation to -eps^2
  add(1 + 0x1p-27, 1 + 0x1p-27, 0x1p-54);      // a tie in the product, broken by c
  add(1 + 0x1p-27, 1 + 0x1p-27, -0x1p-54);
  add(1 + 0x1p-27, 1 - 0x1p-27, 0x1p-106);
  add(0x1.fffffffffffffp1023, 2, -0x1.fffffffffffffp1023);  // the product overflows, the sum not
  add(0x1.fffffffffffffp1023, 1.5, 0);                      // overflow
  add(0x1p-600, 0x1p-500, 0x1p-1074);                       // a subnormal result
  add(0x1.8p-537, 0x1.8p-537, -0x1p-1073);
  add(tiny, 0.5, 0);                                        // to zero, a tie
  add(tiny, 0.75, -0.0);
  add(0x1p-1022, -0.5, 0x1p-1074);
  add(3, 0x1p-1074, -0x1p-1073);
  add(-0.0, 5, 0.0);
  add(0.0, -5, -0.0);
  add(1, -1, 1);                                            // exact zero
  add(inf, 0, 1);
  add(inf, 2, -inf);
  add(1e300, 1e300, -inf);
  add(2, 3, inf);
  add(std::nan(""), 1, 2);
  std::uint64_t state = 1;
  const auto next = [&state] { return state = mixed(state); };
  for (std::size_t i = 0; i < randomCount; ++i) {
    double v[3];
    for (double& x : v) {
      const std::uint64_t r = next();
      std::uint64_t bits = r;
      switch (r % 4) {
        case 0:  // near one: long carries and ties
          bits = (r & 0x800fffffffffffff) | (std::uint64_t{1023 - 30 + (r >> 54) % 60} << 52);
          break;
        case 1:  // anywhere that products stay finite
          bits = (r & 0x800fffffffffffff) | (std::uint64_t{1023 - 500 + (r >> 53) % 1000} << 52);
          break;
        default:  // any bits: huge, tiny and subnormal
          break;
      }
      std::memcpy(&x, &bits, sizeof x);
    }
    if (next() % 3 == 0) v[2] = -(v[0] * v[1]);  // cancellation
    add(v[0], v[1], v[2]);
  }
  return m;
}
