/*
 * Checks the coefficients that setupDispersion derives from averaging time, roughness and the two
 * velocities, against expected numbers for the base site, rougher sites and settling cases. Each
 * case starts from a fresh TestRun.
 */
#include "dispersion/dispersion_setup.h"

#include <gtest/gtest.h>

#include "test_run.h"

namespace {

// The result refers into run.state, so run must outlive it and a second call on the same run
// overwrites it.
const DispersionCoefficients& setUp(TestRun& run, float ATIM, float Z0, float VS = 0, float VD = 0) {
  run.state.ATIM = ATIM;
  run.state.Z0 = Z0;
  run.state.VS = VS;
  run.state.VD = VD;
  setupDispersion(run.state);
  return run.state.dispersion;
}

// Half a unit in the fourth decimal, as the expected values are rounded there.
constexpr float kFourDecimals = 0.00005f;

TEST(DispersionSetup, BaseSiteKeepsTheTableValues) {
  TestRun run;
  const DispersionCoefficients& d = setUp(run, 3, 3);
  const float sigmaY1[] = {0, 0.46f, 0.29f, 0.18f, 0.11f, 0.087f, 0.057f};
  const float exponent[] = {0, 0.9000f, 0.9000f, 0.9001f, 0.9000f, 0.8999f, 0.9000f};
  const float lnSigmaZ[] = {0, 6.9296f, 6.2543f, 5.7822f, 5.3048f, 4.7360f, 3.9411f};
  // Classes count from 1; entry 0 only pads the arrays.
  for (int k = 1; k <= 6; ++k) {
    EXPECT_FLOAT_EQ(d.sigmaYCoef[k], sigmaY1[k]) << "class " << k;
    EXPECT_NEAR(d.sigmaYExp[k], exponent[k], kFourDecimals) << "class " << k;
    EXPECT_NEAR(d.lnSigmaZ10k[k], lnSigmaZ[k], kFourDecimals) << "class " << k;
  }
}

TEST(DispersionSetup, RoughnessAndAveragingTimeWidenTheSpread) {
  struct Case {
    float Z0, lnSigmaZ, sigmaYCoef, sigmaYExp;
  };
  // Class 4 starts from 0.11 at the base site: 0.11 x (60/3)^0.2 x (10/3)^0.2 = 0.2548.
  for (const Case& c : {Case{10, 5.9882f, 0.2548f, 0.8830f}, Case{175, 6.1886f, 0.4516f, 0.8426f}}) {
    TestRun run;
    const DispersionCoefficients& d = setUp(run, 60, c.Z0);
    EXPECT_NEAR(d.lnSigmaZ10k[4], c.lnSigmaZ, kFourDecimals) << "Z0 " << c.Z0;
    EXPECT_NEAR(d.sigmaYCoef[4], c.sigmaYCoef, kFourDecimals) << "Z0 " << c.Z0;
    EXPECT_NEAR(d.sigmaYExp[4], c.sigmaYExp, kFourDecimals) << "Z0 " << c.Z0;
  }
}

TEST(DispersionSetup, VelocitiesInMetresPerSecond) {
  struct Case {
    float VS, VD, net;
  };
  // Settling at 2 cancels deposition at 1.
  for (const Case& c : {Case{0, 0, 0.0f}, Case{2, 1, 0.0f}, Case{0, 1, 0.01f}}) {
    TestRun run;
    const DispersionCoefficients& d = setUp(run, 60, 10, c.VS, c.VD);
    EXPECT_EQ(d.VS, c.VS / 100.0f);
    EXPECT_EQ(d.VD, c.VD / 100.0f);
    EXPECT_EQ(d.netDepositionVelocity, c.net) << "VS " << c.VS << " VD " << c.VD;
  }
}

}  // namespace
