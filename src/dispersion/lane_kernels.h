#pragma once

// The lane kernels: the receptors' set-up, their element walks, the
// element plume of a link and the rounding of its row to tenths, across as
// many lanes as the processor's vectors hold, one set per instruction set,
// and the one-at-a-time reference. Every set gives the bits of the
// reference for every input (element_lanes.h says why); they differ only in
// speed.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dispersion/element_lanes.h"

struct LaneKernels {
  const char* name;  // "reference", "scalar", "ssse3", "sse4", "avx2", "avx512", ...
  ElementLanes* evaluateElements;
  ReceptorLanes* setupReceptors;
  WalkLanes* walkReceptors;
  TenthsLanes* roundTenths;  // a link's row rounded to tenths
  std::int64_t target;  // the instruction set's bit, 0 for the reference
  // Whether this processor has the set's instructions.
  bool runsHere() const;
};

// Every set compiled in: first the reference ("reference": setupReceptor,
// walkElements with placeElement, and placedElementContribution, one at a
// time), then the lane sets from the widest to the one-lane "scalar".
std::span<const LaneKernels> laneKernels();

// The set the computation uses: the widest that runs on this processor,
// unless one was chosen by name (chooseLaneKernels).
const LaneKernels& chosenLaneKernels();

// Chooses the set named name for the rest of the run (TARNWICK_KERNELS).
// Returns false, with the reason in why, when no set has that name or this
// processor cannot run it.
bool chooseLaneKernels(std::string_view name, std::string& why);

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
