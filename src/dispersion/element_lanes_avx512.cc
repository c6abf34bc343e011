// The element and receptor lane kernels for AVX512, chosen at run time where the processor has it.
#if defined(__x86_64__)
#define LANES_NAME(base) base##Avx512
#include "dispersion/element_lanes_kernel.inc"
#endif
