#pragma once

// The kernels this program holds for the receptors' set-up and the element
// plume of a link, and the ones the processor runs best, chosen once at run
// time. All give the same bits as setupReceptor and the element plume taken
// one at a time; they differ only in speed.

#include <span>

#include "dispersion/element_lanes.h"

using ElementLanesFunction = void (*)(const PlumeHour& hour, const PlumeLink& link, const ReceptorSetup* receptors,
                                      const PlacedElement* elements, int count, ElementResult* results);
using ReceptorLanesFunction = void (*)(const HourSetup& hour, const LinkSetup& link, const ReceptorPlace* places,
                                       int count, ReceptorSetup* receptors);

struct LaneKernels {
  const char* name;
  ElementLanesFunction evaluateElements;
  ReceptorLanesFunction setupReceptors;
  bool (*runsHere)();  // whether this processor has the kernels' instruction set
};

// Every set compiled in: "one at a time" (setupReceptor and
// placedElementContribution in turn), "baseline", and on x86-64 "avx2" and
// "avx512".
std::span<const LaneKernels> laneKernels();

// The widest set that runs on this processor.
const LaneKernels& chosenLaneKernels();
