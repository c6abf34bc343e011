#pragma once

// The plume of one link element at one receptor: a crosswind trapezoid of
// emission, Gaussian crosswind and vertically, with ground (and mixing-height)
// reflection and optional depressed-section, deposition and settling terms.

#include <bit>
#include <cstdint>
#include <vector>

// Constants of the element plume, shared by the one-at-a-time computation
// and the lane kernels, which must use the very same values.
constexpr float kSqrt2 = 1.4142135f;
constexpr float kSqrt2Pi = 2.5066283f;
// The vertical term's image series: at most this many pairs, ending after
// the first pair whose sum is at most kImageSeriesEnd.
constexpr int kMaxImagePairs = 100;
constexpr float kImageSeriesEnd = 5e-9f;
// Downwind distances for which sigma-z, F0 and the vertical term are finite
// and F0 is not zero when az and bz lie in the ranges of zeroBandsGiveZero.
constexpr float kTameXMin = 1e-3f, kTameXMax = 1e5f;
// The tail probability's polynomial approximation: zero beyond kTailCut
// spreads, else kTailScale exp(-Zt^2 / 2) (T (kTailB1 - kTailB2 T + kTailB4
// T^4) + (kTailB3 T^3 - kTailB5 T^4)) with T = 1 / (1 + kTailT Zt).
constexpr float kTailT = 0.23164f, kTailScale = 0.3989f, kTailCut = 5;
constexpr float kTailB1 = 0.3194f, kTailB2 = 0.3566f, kTailB3 = 1.7815f, kTailB4 = 1.3303f, kTailB5 = 1.8213f;
// The deposition term's erfc: ((kErfcA1 T - kErfcA2) T + kErfcA3) T exp(-a^2)
// with T = 1 / (1 + kErfcT a).
constexpr float kErfcT = 0.47047f, kErfcA1 = 0.7478556f, kErfcA2 = 0.0958798f, kErfcA3 = 0.3480242f;
// cutExp gives 0 at and below this exponent.
constexpr float kCutExpBelow = -50;
// An element is dropped where the deposition term's a exceeds this; the
// deposition term is at most kDepositionMost.
constexpr float kDepositionDropAbove = 5, kDepositionMost = 2;
// Well mixed where sigma-z / L is at least kWellMixed: the vertical term is
// then kWellMixedScale sigma-z / L.
constexpr float kWellMixed = 1.6f, kWellMixedScale = 0.399f;
// F0 = kF0Numerator / (U sigma-z), in double precision.
constexpr double kF0Numerator = 0.399;
// Every edge farther out than this many lateral spreads (5 and a margin
// that keeps the rounded quotient edge / sigma-y above 5) makes every
// tail probability and band zero.
constexpr double kFarOutsideSpreads = 5.00001;

// An element can be found far outside its bands before its lateral spread
// is known. The downwind distances from kTameXMin to kTameXMax fall in
// bins of a 32nd of an octave (a float's bits shifted right by
// kReachBinShift, counted from kTameXMin's bin), and for each class a
// table holds, per bin, a float at least kFarOutsideSpreads sigma-y for
// every distance in the bin: every edge beyond it lies beyond the reach
// that farOutsideTheBands takes, so the lane kernels settle such elements
// without the power, and pass the few others to the exact test.
constexpr int kReachBinShift = 18;
constexpr std::uint32_t kFirstReachBin = std::bit_cast<std::uint32_t>(kTameXMin) >> kReachBinShift;
constexpr int kReachBins =
    static_cast<int>((std::bit_cast<std::uint32_t>(kTameXMax) >> kReachBinShift) - kFirstReachBin + 1);

// Quantities of the hour for the plume.
struct PlumeHour {
  float U = 1;          // wind speed, m/s
  int k = 4;            // effective stability class, 1 to 6
  float L = 0;          // mixing height, m
  float ay = 0, by = 0; // lateral spread coefficient and exponent of class k
  float VS = 0;         // settling velocity, m/s
  float v1 = 0;         // net deposition velocity, m/s
  // The class's reach bounds (lateralReachBounds), or none.
  const float* reachBounds = nullptr;
};

// Quantities of one link for the plume, fixed while its receptors are taken.
// How far from alpha the bounds mAlphaAbove and mAlphaBelow are set, in
// radians: far more than the error of the single-precision arc tangent
// (about one unit in the last place, 1.2e-7 radians at most below pi/2).
constexpr double kAtanMargin = 1e-4;

struct PlumeLink {
  float q = 0;      // line source strength, micrograms per metre per second
  float w = 0;      // half of the mixing-zone width
  float hs = 0;     // source height
  float H = 0;      // the link's height
  float alpha = 0;  // radians, within 0.00017 and 1.5706
  double alphaD = 0;
  float sinAlpha = 0, cosAlpha = 0, tanAlpha = 0;
  double cosAlphaD = 0;
  float delta = 1;  // depressed-section factor
  float az = 0, bz = 0;
  float wOverCos = 0, wOverSin = 0, wOverTan = 0, wTimesTan = 0;
  // Half-lengths m above mAlphaAbove have atan(w/m) < alpha for certain,
  // below mAlphaBelow > alpha; only those between need the arc tangent.
  double mAlphaAbove = 0, mAlphaBelow = 0;
  // Set by zeroBandsGiveZeroAmount for the hour.
  bool zeroBandsGiveZero = false;
};

// Quantities of one receptor for the current link.
struct PlumeReceptor {
  double p = 0;       // signed distance to the link line, + downwind
  double absP = 0;
  double pTan = 0;    // p times tan(alpha)
  double pSquared = 0;
  float z = 0;        // effective receptor height
  double rampFactor = 1;
  float v1Sqrt2Pi = 0, hsPlusZ = 0, v1HsPlusZ = 0, zMinusHs = 0, vsZMinusHs = 0;
};

enum class ElementOutcome { amount, behind, dropped };

struct ElementResult {
  ElementOutcome outcome = ElementOutcome::dropped;
  float amount = 0;  // micrograms per cubic metre, for ElementOutcome::amount
};

// Per bin of downwind distance, a float at least kFarOutsideSpreads
// sigma-y (ay x^by) anywhere in the bin; infinite where sigma-y may be 0,
// not a number or beyond the float range there.
std::vector<float> lateralReachBounds(float ay, float by);

// Fills the link's quotients and products of alpha (after q ... bz are set).
void completePlumeLink(PlumeLink& link);

// Whether an element whose crosswind bands are all zero has the amount zero
// for certain in this hour at this link, so that its vertical terms can be
// left out without changing the link's sum.
bool zeroBandsGiveZeroAmount(const PlumeHour& hour, const PlumeLink& link);

// The receptor's plume quantities from p, z and the ramp factor.
PlumeReceptor makePlumeReceptor(const PlumeHour& hour, const PlumeLink& link, double p, float z,
                                double rampFactor);

// Where an element lies for a receptor (placeElement, element_place.h): its
// half-length m, its centre c on the u axis, its chord across the mixing zone
// and the receptor's downwind distance x from its centre.
struct ElementPlace {
  float m = 0, c = 0, chord = 0, x = 0;
};

// The outcome of an element that is not behind its receptor: together with
// placeElement, the same as elementContribution.
ElementResult placedElementContribution(const PlumeHour& hour, const PlumeLink& link,
                                        const PlumeReceptor& receptor, const ElementPlace& place);

// The last part of the element's plume: the depressed-section, deposition,
// settling and vertical terms, from the crosswind factor G (F0 times the
// crosswind bands) and the vertical spreads sigma-z and K at the element.
ElementResult elementFromCrosswindFactor(const PlumeHour& hour, const PlumeLink& link,
                                         const PlumeReceptor& receptor, float G, float sigmaZ, float K);

// Upper tail probability of the Gaussian beyond |y| (polynomial approximation).
float tailProbability(float y, float sigma);

// exp(t), or 0 when t is -50 or below.
float cutExp(float t);

// The polynomial approximation of erfc(a) used by the deposition term.
float erfcApproximation(float a);
