// The element and receptor lane kernels for the baseline instruction set of the build.
#define LANES_NAME(base) base##Baseline
#include "dispersion/element_lanes_kernel.inc"
