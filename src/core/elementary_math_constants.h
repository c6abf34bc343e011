#pragma once

// The tables, polynomials and thresholds of the program's own exponential,
// power and arc tangent (elementary_math.h), shared by their one-at-a-time
// form and their lane form (dispersion/lane_math-inl.h), so that both take
// the very same values. The exponential and power are those of the GNU C
// library's expf and powf (release 2.36, their fused multiply-add variants);
// the arc tangent is the classic single-precision one of its atanf. Every
// deck's records were first computed with those functions, so every value
// here is theirs, to the bit.

#include <cstdint>

namespace elementary {

// 2^(i/32) for i = 0 .. 31, as bits, less i << 47: adding k << 47 to entry
// k % 32 gives 2^(k/32) for a whole number k (the exponent field takes k / 32).
inline constexpr std::uint64_t kPowersOfTwo[32] = {
    0x3ff0000000000000, 0x3fefd9b0d3158574, 0x3fefb5586cf9890f, 0x3fef9301d0125b51, 0x3fef72b83c7d517b,
    0x3fef54873168b9aa, 0x3fef387a6e756238, 0x3fef1e9df51fdee1, 0x3fef06fe0a31b715, 0x3feef1a7373aa9cb,
    0x3feedea64c123422, 0x3feece086061892d, 0x3feebfdad5362a27, 0x3feeb42b569d4f82, 0x3feeab07dd485429,
    0x3feea47eb03a5585, 0x3feea09e667f3bcd, 0x3fee9f75e8ec5f74, 0x3feea11473eb0187, 0x3feea589994cce13,
    0x3feeace5422aa0db, 0x3feeb737b0cdc5e5, 0x3feec49182a3f090, 0x3feed503b23e255d, 0x3feee89f995ad3ad,
    0x3feeff76f2fb5e47, 0x3fef199bdd85529c, 0x3fef3720dcef9069, 0x3fef5818dcfba487, 0x3fef7c97337b9b5f,
    0x3fefa4afa2a490da, 0x3fefd0765b6e4540};
inline constexpr int kPowerOfTwoShift = 47;  // 52 mantissa bits less the table's 5

// 2^r ~ 1 + c2 r + c1 r^2 + c0 r^3 for |r| <= 1/64 (the power's last step).
inline constexpr double kExp2Poly[3] = {0x1.c6af84b912394p-5, 0x1.ebfce50fac4f3p-3, 0x1.62e42ff0c52d6p-1};
// The same cubic in 32nds, for the exponential: 2^(r/32), |r| <= 1/2.
inline constexpr double kExpPoly[3] = {kExp2Poly[0] / 32 / 32 / 32, kExp2Poly[1] / 32 / 32, kExp2Poly[2] / 32};
// 32 / ln 2: the exponential's argument in 32nds of a binary order.
inline constexpr double kThirtyTwoOverLn2 = 0x1.71547652b82fep+0 * 32;
// Added and taken away to round a double to a whole number (the
// exponential's k), leaving k in the low bits; the power's shift leaves
// 32nds there.
inline constexpr double kRoundingShift = 0x1.8p+52;
inline constexpr double kRoundingShift32nds = 0x1.8p+52 / 32;

// The exponential's arguments: at 88 and beyond in magnitude (top 12 bits
// of the float at or above kExpLargeTop) it looks at the ends of the range.
inline constexpr std::uint32_t kExpLargeTop = 0x42b;
inline constexpr float kExpOverflowAbove = 0x1.62e42ep6f;    // ln(2^128)
inline constexpr float kExpZeroBelow = -0x1.9fe368p6f;       // ln(2^-150)
inline constexpr float kExpSmallestBelow = -0x1.9d1d9ep6f;   // ln(2^-149)

// log2 x = k + log2 c + log2(z / c) with x = 2^k z, z from kLog2Offset up
// to twice it, and c the centre of one of 16 subintervals: 1 / c and log2 c.
inline constexpr std::uint32_t kLog2Offset = 0x3f330000;
inline constexpr double kLog2InverseC[16] = {
    0x1.661ec79f8f3bep+0, 0x1.571ed4aaf883dp+0, 0x1.49539f0f010bp+0,  0x1.3c995b0b80385p+0,
    0x1.30d190c8864a5p+0, 0x1.25e227b0b8eap+0,  0x1.1bb4a4a1a343fp+0, 0x1.12358f08ae5bap+0,
    0x1.0953f419900a7p+0, 0x1p+0,               0x1.e608cfd9a47acp-1, 0x1.ca4b31f026aap-1,
    0x1.b2036576afce6p-1, 0x1.9c2d163a1aa2dp-1, 0x1.886e6037841edp-1, 0x1.767dcf5534862p-1};
inline constexpr double kLog2C[16] = {
    -0x1.efec65b963019p-2, -0x1.b0b6832d4fca4p-2, -0x1.7418b0a1fb77bp-2, -0x1.39de91a6dcf7bp-2,
    -0x1.01d9bf3f2b631p-2, -0x1.97c1d1b3b7afp-3,  -0x1.2f9e393af3c9fp-3, -0x1.960cbbf788d5cp-4,
    -0x1.a6f9db6475fcep-5, 0x0p+0,                0x1.338ca9f24f53dp-4,  0x1.476a9543891bap-3,
    0x1.e840b4ac4e4d2p-3,  0x1.40645f0c6651cp-2,  0x1.88e9c2c1b9ff8p-2,  0x1.ce0a44eb17bccp-2};
// log2(1 + r) ~ a4 r + a3 r^2 + a2 r^3 + a1 r^4 + a0 r^5.
inline constexpr double kLog2Poly[5] = {0x1.27616c9496e0bp-2, -0x1.71969a075c67ap-2, 0x1.ec70a6ca7baddp-2,
                                        -0x1.7154748bef6c8p-1, 0x1.71547652ab82bp0};

// The power's y log2 x: at 126 and beyond in magnitude (bits 47 to 62 of the
// double at or above kPowLargeTop) it looks at the ends of the range.
inline constexpr std::uint64_t kPowLargeTop = 0x80bf;  // 126.0's bits >> 47
inline constexpr double kPowOverflowAbove = 0x1.fffffffd1d571p+6;
inline constexpr double kPowZeroAtOrBelow = -150.0;
inline constexpr double kPowSmallestBelow = -149.0;
// The sign bit of a negative power, added to k before k << 47.
inline constexpr std::uint64_t kPowSignBias = std::uint64_t{1} << 16;

// The C library's not-a-number for an invalid operation on this processor
// family (0 / 0): a negative quiet NaN; the power returns it for a negative
// x raised to a y that is not a whole number.
inline constexpr std::uint32_t kInvalidNaN = 0xffc00000;
inline constexpr std::uint32_t kQuietBit = 0x00400000;

// The arc tangent: atan x = atan c + atan((x - c) / (1 + c x)) for c one of
// 1/2, 1, 3/2 and infinity, each atan c as a high and a low part, and the
// rest from an odd polynomial in the reduced argument (coefficients of
// z^1 .. z^11 times the argument, z its square).
inline constexpr float kAtanHigh[4] = {0x1.dac670p-2f, 0x1.921fb4p-1f, 0x1.f730bcp-1f, 0x1.921fb4p+0f};
inline constexpr float kAtanLow[4] = {0x1.586ed2p-28f, 0x1.4442d0p-25f, 0x1.281f68p-25f, 0x1.4442d0p-24f};
inline constexpr float kAtanPoly[11] = {0x1.555556p-2f,  -0x1.99999ap-3f, 0x1.24924ap-3f, -0x1.c71c70p-4f,
                                        0x1.745cdcp-4f,  -0x1.3b0f2ap-4f, 0x1.10d66ap-4f, -0x1.dde2d6p-5f,
                                        0x1.97b4b2p-5f,  -0x1.2b4442p-5f, 0x1.0ad3aep-6f};
// Bounds on |x| as bits: at or beyond 2^25 the result is +-pi/2; below
// 2^-29 it is x itself; below 7/16 no reduction; then c = 1/2 below 11/16,
// 1 below 19/16, 3/2 below 39/16, infinity beyond.
inline constexpr std::uint32_t kAtanHuge = 0x4c000000;
inline constexpr std::uint32_t kAtanTiny = 0x31000000;
inline constexpr std::uint32_t kAtanReduced = 0x3ee00000;
inline constexpr std::uint32_t kAtanBelowHalfEnd = 0x3f300000;
inline constexpr std::uint32_t kAtanBelowOneEnd = 0x3f980000;
inline constexpr std::uint32_t kAtanBelowThreeHalvesEnd = 0x401c0000;

}  // namespace elementary
