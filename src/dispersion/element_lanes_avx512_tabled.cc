// The element and receptor lane kernels for AVX512 with the exponentials and
// powers computed eight at a time, as the C library's expf and powf compute
// them, chosen at run time where the processor has AVX512 and fused
// multiply-adds and the library is one of those checked (lane_kernels.cc).
#if defined(__x86_64__)
#define LANES_NAME(base) base##Avx512Tabled
#define LANES_TABLED_MATH
#include "dispersion/element_lanes_kernel.inc"
#endif
