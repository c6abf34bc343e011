#pragma once

// The program's own exponential, power and arc tangent in single precision,
// one value at a time. Every deck's records were first computed with the GNU
// C library's expf, powf (release 2.36, the variants it takes on a processor
// with fused multiply-adds) and atanf; these give those functions' bits for
// every argument, not a number and the ends of the range included, on any
// processor and with any C library, calling none. The lane form of the same
// functions is dispersion/lane_math-inl.h; both take their tables from
// elementary_math_constants.h.

// e^x.
float ownExp(float x);

// x^y.
float ownPow(float x, float y);

// The arc tangent of x, in (-pi/2, pi/2).
float ownAtan(float x);

// The natural logarithm of x.
float ownLog(float x);

// The sine and cosine of x (radians).
float ownSin(float x);
float ownCos(float x);

// a * b + c rounded once, to the nearest double (ties to even), exactly as
// a fused multiply-add gives it: the processor's own where it has one (as
// every ARM64 one and the x86-64 ones with FMA do), exactMulAddBySums
// elsewhere. Either gives the same bits.
double exactMulAdd(double a, double b, double c);

// The same computed from ordinary additions and multiplications (the exact
// product of Dekker and Veltkamp, the exact sum, and Boldo and Melquiond's
// sum rounded to odd), so on any processor.
double exactMulAddBySums(double a, double b, double c);
