#include "dispersion/dispersion_setup.h"

#include <array>
#include <cmath>

#include "core/elementary_math.h"
#include "core/run_state.h"
#include "dispersion/element_plume.h"

namespace {

// Spreads for an averaging time of 3 minutes and a roughness of 10 cm
// (vertical) or 3 cm (lateral), metres, classes 1 (A) to 6 (F).
constexpr std::array<float, 7> kSigmaZ10kBase = {0.0f, 1112.0f, 566.0f, 353.0f, 219.0f, 124.0f, 56.0f};
constexpr std::array<float, 7> kSigmaY1Base = {0.0f, 0.46f, 0.29f, 0.18f, 0.11f, 0.087f, 0.057f};
constexpr std::array<float, 7> kSigmaY10kBase = {0.0f, 1831.0f, 1155.0f, 717.0f, 438.0f, 346.0f, 227.0f};

// ln(10000 m / 1 m) in single precision.
constexpr float kLnDistanceRatio = 9.2103405f;

}  // namespace

// Everything in single precision: ownPow, ownLog and ownExp.
void setupDispersion(RunState& state) {
  DispersionCoefficients& d = state.dispersion;
  const float fT = ownPow(state.ATIM / 3.0f, 0.2f);
  const float fY = ownPow(state.Z0 / 3.0f, 0.2f);
  const float fY10k = ownPow(state.Z0 / 3.0f, 0.07f);
  const float fZ = ownPow(state.Z0 / 10.0f, 0.07f);

  for (int k = 1; k <= 6; ++k) {
    d.lnSigmaZ10k[k] = ownLog(kSigmaZ10kBase[k] * fZ * fT);
    const float s1 = ownLog(kSigmaY1Base[k] * fY * fT);
    d.sigmaYCoef[k] = ownExp(s1);
    const float s10k = ownLog(kSigmaY10kBase[k] * fT * fY10k);
    d.sigmaYExp[k] = (s10k - s1) / kLnDistanceRatio;
    d.lateralReachBounds[k] = lateralReachBounds(d.sigmaYCoef[k], d.sigmaYExp[k]);
  }

  d.VS = state.VS / 100.0f;  // cm/s to m/s
  d.VD = state.VD / 100.0f;
  d.netDepositionVelocity = d.VD - 0.5f * d.VS;
}
