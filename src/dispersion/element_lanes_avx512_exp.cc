// The element and receptor lane kernels for AVX512 with the exponentials of
// the crosswind bands computed eight at a time (exponentialLanes), chosen at
// run time where the processor has AVX512 and the C library's expf is known
// to give the same bits.
#if defined(__x86_64__)
#define LANES_NAME(base) base##Avx512Exp
#define LANES_TABLED_EXP
#include "dispersion/element_lanes_kernel.inc"
#endif
