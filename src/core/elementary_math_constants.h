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

// The natural logarithm: log x = k ln 2 + log c + log(z / c) with x = 2^k z
// and c the centre of the same 16 subintervals as the power's log2 (1 / c is
// kLog2InverseC); log c, and log(1 + r) ~ r + a2 r^2 + a1 r^3 + a0 r^4.
inline constexpr double kLogC[16] = {
    -0x1.57bf7808caadep-2, -0x1.2bef0a7c06ddbp-2, -0x1.01eae7f513a67p-2, -0x1.b31d8a68224e9p-3,
    -0x1.6574f0ac07758p-3, -0x1.1aa2bc79c81p-3,   -0x1.a4e76ce8c0e5ep-4, -0x1.1973c5a611cccp-4,
    -0x1.252f438e10c1ep-5, 0x0p+0,                0x1.aa5aa5df25984p-5,  0x1.c5e53aa362eb4p-4,
    0x1.526e57720db08p-3,  0x1.bc2860d224770p-3,  0x1.1058bc8a07ee1p-2,  0x1.4043057b6ee09p-2};
inline constexpr double kLogPoly[3] = {-0x1.00ea348b88334p-2, 0x1.5575b0be00b6ap-2, -0x1.ffffef20a4123p-2};
inline constexpr double kLn2 = 0x1.62e42fefa39efp-1;

// The sine and cosine in single precision: x = n pi/2 + r with |r| <= pi/4,
// then the sine or cosine polynomial of r by the quadrant n. Up to 120 in
// magnitude r = x - n pi/2 in double; beyond, n and r from the bits of 2/pi.
struct SineCosineTable {
  double sign[4];       // of r, by the quadrant
  double halfPiInverse;  // 2/pi, times 2^24 (the quadrant lands in bits 24 and up)
  double halfPi;
  double c0, c1, c2, c3, c4;  // cos r ~ c0 + c1 r^2 + ... + c4 r^8
  double s1, s2, s3;          // sin r ~ r + s1 r^3 + s2 r^5 + s3 r^7
};
// The second serves quadrants 2 and 3: the cosine polynomial negated.
inline constexpr SineCosineTable kSineCosine[2] = {
    {{1.0, -1.0, -1.0, 1.0}, 0x1.45f306dc9c883p+23, 0x1.921fb54442d18p0, 0x1p0, -0x1.ffffffd0c621cp-2,
     0x1.55553e1068f19p-5, -0x1.6c087e89a359dp-10, 0x1.99343027bf8c3p-16, -0x1.555545995a603p-3,
     0x1.1107605230bc4p-7, -0x1.994eb3774cf24p-13},
    {{1.0, -1.0, -1.0, 1.0}, 0x1.45f306dc9c883p+23, 0x1.921fb54442d18p0, -0x1p0, 0x1.ffffffd0c621cp-2,
     -0x1.55553e1068f19p-5, 0x1.6c087e89a359dp-10, -0x1.99343027bf8c3p-16, -0x1.555545995a603p-3,
     0x1.1107605230bc4p-7, -0x1.994eb3774cf24p-13}};
// pi/4 as a float, and the top 12 bits of |x| below which the sine is x and
// the cosine 1 (2^-12), and from which the reduction takes the bits of 2/pi (120).
inline constexpr float kQuarterPi = 0x1.921fb6p-1f;
inline constexpr float kSineIsXBelow = 0x1p-12f;
inline constexpr float kFastReductionBelow = 120.0f;
// Windows of 32 bits of 2/pi: entry i is floor(2/pi 2^(8(i+1))) mod 2^32.
inline constexpr std::uint32_t kTwoOverPiBits[24] = {
    0x000000a2, 0x0000a2f9, 0x00a2f983, 0xa2f9836e, 0xf9836e4e, 0x836e4e44, 0x6e4e4415, 0x4e441529,
    0x441529fc, 0x1529fc27, 0x29fc2757, 0xfc2757d1, 0x2757d1f5, 0x57d1f534, 0xd1f534dd, 0xf534ddc0,
    0x34ddc0db, 0xddc0db62, 0xc0db6295, 0xdb629599, 0x6295993c, 0x95993c43, 0x993c4390, 0x3c439041};
// pi/2 in units of 2^-62 (the large reduction's fixed-point remainder).
inline constexpr double kHalfPiBy2To62 = 0x1.921fb54442d18p-62;

}  // namespace elementary
