// The element and receptor kernels for the baseline instruction set of the build.
#define LANES_NAME(base) base##Baseline
#include "dispersion/element_lanes_kernel.inc"
