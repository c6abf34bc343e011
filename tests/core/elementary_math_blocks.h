#pragma once

// The arguments on which the exponential, power, arc tangent, logarithm,
// sine and cosine of a float and the sine, cosine and tangent of the angle
// alpha are proved against the C library's, cut into blocks of 2^24, and the
// digest of a block's results. The reference digests
// (elementary_math_digests.txt) were made from the C library's expf, powf,
// atanf, logf, sinf and cosf, and its sin, cos and tan of alpha rounded to
// float as the program rounds them; elementary_math_check.cc recomputes every
// block, elementary_math_test.cc and lane_math_test.cc a few.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <string>
#include <utility>
#include <vector>

enum class MathFunction { exp, pow, atan, log, sin, cos, sinOfAlpha, cosOfAlpha, tanOfAlpha };

// Whether the lane functions have it (the exponential, power and arc tangent).
bool hasLaneForm(MathFunction f);

// Its name in the check's counts.
const char* functionName(MathFunction f);

struct ArgumentFamily {
  std::string name;  // as in the digest file
  MathFunction function;
  // alphas: every float from kAlphaMin to kAlphaMax, the last repeated to fill the last block.
  enum Arguments { everyFloat, everyFloatToY, growthPowers, randomPairs, alphas } arguments;
  float y = 0;  // for everyFloatToY
  int blocks;
};

constexpr std::size_t kBlockSize = std::size_t{1} << 24;

// Every family, in the digest file's order.
std::vector<ArgumentFamily> argumentFamilies();

// Block `block` of the family: kBlockSize arguments x (and y for the power).
void blockArguments(const ArgumentFamily& family, int block, float* x, float* y);

// The digest of a block's results: their bits, in order.
std::uint64_t digestOf(const float* results, std::size_t count);

// A digest file's lines "family block digest" (hexadecimal); # starts a comment.
using Digests = std::map<std::pair<std::string, int>, std::uint64_t>;
Digests readDigests(std::istream& in);

// The digest file of the source tree.
std::string digestFilePath();

// A few whole blocks that take the special paths (overflow and underflow,
// subnormal results and arguments, infinities, not a number, zero and
// negative x for the power, the walk's powers, random pairs), for the tests.
std::vector<std::pair<std::string, int>> sampleBlocks();

// The sample blocks ("family block") whose digests, with results from
// compute(function, x, y, out, count), differ from the reference's; those of
// the functions with a lane form alone when lanesOnly.
using BlockForm = std::function<void(MathFunction, const float* x, const float* y, float* out, std::size_t count)>;
std::vector<std::string> sampleBlocksThatDiffer(const BlockForm& compute, bool lanesOnly = false);

// The one-at-a-time functions as a BlockForm.
void computeOneAtATime(MathFunction f, const float* x, const float* y, float* out, std::size_t count);

// The power at y of 0, infinite or not a number and at x of +-1, with the
// C library's results as bits (not a number handed on quieted, x before y).
struct PowCase {
  std::uint32_t x, y, expected;
};
std::vector<PowCase> specialPowCases();

// Triples for a * b + c: ties, cancellations, huge and tiny magnitudes,
// signed zeros, infinities, then random ones across the exponent range.
struct MulAddCases {
  std::vector<double> a, b, c;
};
MulAddCases mulAddCases(std::size_t randomCount);
