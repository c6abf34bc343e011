#pragma once

// The kernels this program holds for the receptors' set-up and the element
// plume of a link, and the ones the processor runs best, chosen once at run
// time. All give the same bits as setupReceptor and the element plume taken
// one at a time; they differ only in speed.

#include <span>

#include "dispersion/element_lanes.h"

struct LaneKernels {
  const char* name;
  ElementLanes* evaluateElements;
  ReceptorLanes* setupReceptors;
  WalkLanes* walkReceptors;
  bool (*runsHere)();  // whether this processor has the kernels' instruction set
};

// Every set compiled in: "one at a time" (setupReceptor, walkElements with
// placeElement and placedElementContribution in turn), "baseline", and on x86-64 "avx2",
// "avx512" and "avx512, tabled exp and pow" (the exponentials and powers
// computed eight at a time, where the C library's expf and powf are known to
// give the same bits).
std::span<const LaneKernels> laneKernels();

// The widest set that runs on this processor.
const LaneKernels& chosenLaneKernels();
