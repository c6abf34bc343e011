#pragma once

// The kernels this program holds for the receptors' set-up, their element
// walks and the element plume of a link, and the ones the processor runs
// best, chosen once at run time. All give the same bits as setupReceptor,
// walkElements and the element plume taken one at a time; they differ only
// in speed.

#include <span>
#include <vector>

#include "dispersion/element_lanes.h"

struct LaneKernels {
  const char* name;
  ElementLanes* evaluateElements;
  ReceptorLanes* setupReceptors;
  WalkLanes* walkReceptors;
  bool (*runsHere)();  // whether this processor has the kernels' instruction set
};

// Every set compiled in: "one at a time" (setupReceptor, walkElements with
// placeElement and placedElementContribution in turn), "baseline", and on
// x86-64 "avx2", "avx512" and "avx512, tabled exp and pow" (the exponentials
// and powers computed eight at a time, where the C library's expf and powf
// are known to give the same bits).
std::span<const LaneKernels> laneKernels();

// The widest set that runs on this processor.
const LaneKernels& chosenLaneKernels();

// The columns that hold the placed elements, and a walk's buffer on them,
// which grows them as the walk needs.
struct PlacedColumns {
  std::vector<float> m, c, chord, x;
  std::vector<int> receptor;
};
PlacedBuffer placedBuffer(PlacedColumns& columns);

// Element i's place.
inline ElementPlace placeOf(const PlacedElements& elements, int i) {
  return {elements.m[i], elements.c[i], elements.chord[i], elements.x[i]};
}
