// The lane kernels compiled once per instruction set (Highway's
// foreach_target includes this file again for each), the one-at-a-time
// reference, and the one place where the set that runs is chosen.

#undef HWY_TARGET_INCLUDE
// foreach_target.h includes this path again for each instruction set, so it must stay this file's
// own path. Each pass compiles the kernels of the -inl headers into that set's namespace, and the
// part under HWY_ONCE, compiled a single time, gathers their addresses.
#define HWY_TARGET_INCLUDE "dispersion/lane_kernels.cc"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
// clang-format off: the kernel stages after foreach_target
#include "hwy/highway.h"
#include "dispersion/element_lanes-inl.h"
#include "dispersion/receptor_lanes-inl.h"
#include "dispersion/tenths_lanes-inl.h"
#include "dispersion/walk_lanes-inl.h"
// clang-format on

#if HWY_ONCE

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/run_state.h"
#include "dispersion/element_place.h"
#include "dispersion/element_walk.h"
#include "dispersion/lane_kernels.h"

namespace {

void elementsOneAtATime(const PlumeHour& hour, const PlumeLink& link, const ReceptorColumns& receptors,
                        int /*receptorCount*/, const PlacedElements& elements, int count, ElementResult* results) {
  for (int i = 0; i < count; ++i)
    results[i] = placedElementContribution(hour, link, receptors.at(elements.receptor[i]).plume, placeOf(elements, i));
}

// Row i is filled from places[i], and that i is the number a walk later stores as its elements'
// receptor.
void receptorsOneAtATime(const HourSetup& hour, const LinkSetup& link, const ReceptorPlace* places, int count,
                         ReceptorColumns& receptors) {
  for (int i = 0; i < count; ++i) {
    const Receptor receptor{"", places[i].X, places[i].Y, places[i].Z};
    receptors.set(i, setupReceptor(hour, link, receptor, places[i].foot));
  }
}

// Only records places; elementsOneAtATime evaluates them afterwards. Rows come grouped by receptor
// in rising order: receptors with 2, 0 and 3 placed elements give the receptor column 0, 0, 2, 2,
// 2 and a return of 5. taken is added to, not reset, and counts the elements found behind as well.
int walksOneAtATime(const PlumeLink& link, const ElementLadder& ladder, const ReceptorColumns& receptors, int count,
                    PlacedBuffer& placed, bool* capped, long long& taken) {
  int placedCount = 0;
  for (int r = 0; r < count; ++r) {
    const ReceptorSetup setup = receptors.at(r);
    const PlumeReceptor& receptor = setup.plume;
    const float walk = walkElements(setup.uDn, setup.uUp, ladder, [&](float e1, float e2) -> ElementResult {
      ++taken;
      ElementPlace place;
      if (!placeElement(link, receptor, e1, e2, place)) return {ElementOutcome::behind, 0};
      // Growing may move every column, so the column pointers are read from placed only after this
      // step.
      if (placedCount == placed.capacity) placed.grow(placed, placedCount + 1);
      const PlacedElements& e = placed.elements;
      e.m[placedCount] = place.m;
      e.c[placedCount] = place.c;
      e.chord[placedCount] = place.chord;
      e.x[placedCount] = place.x;
      // The count moves on in the last column written, so all five writes land in the same row.
      e.receptor[placedCount++] = r;
      return {ElementOutcome::dropped, 0};
    });
    // The walk's sum means nothing here, as every element answered 0; only its being not a number
    // matters, which marks the receptor as capped.
    capped[r] = std::isnan(walk);
  }
  return placedCount;
}

void tenthsOneAtATime(float* cells, int count, float calmFactor) {
  for (int i = 0; i < count; ++i) cells[i] = roundedToTenths(cells[i], calmFactor);
}

// A lane set compiled for one instruction set, under its plain name.
#define TARNWICK_LANE_SET(NAME, TARGET) \
  LaneKernels { NAME, &tarnwick::N_##TARGET::elementLanes, &tarnwick::N_##TARGET::receptorLanes, \
                &tarnwick::N_##TARGET::walkLanes, &tarnwick::N_##TARGET::tenthsLanes, HWY_##TARGET }

// Every set, the reference first, then from the widest instruction set
// down (Highway numbers the wider ones lower).
const std::vector<LaneKernels>& allSets() {
  static const std::vector<LaneKernels> sets = [] {
    std::vector<LaneKernels> s{{"reference", elementsOneAtATime, receptorsOneAtATime, walksOneAtATime, tenthsOneAtATime, 0}};
#if HWY_TARGETS & HWY_AVX3_DL
    // The namespace N_AVX3_DL exists only when its bit is in HWY_TARGETS, so each entry needs its
    // own test to compile.
    s.push_back(TARNWICK_LANE_SET("avx512-dl", AVX3_DL));
#endif
#if HWY_TARGETS & HWY_AVX3
    s.push_back(TARNWICK_LANE_SET("avx512", AVX3));
#endif
#if HWY_TARGETS & HWY_AVX2
    s.push_back(TARNWICK_LANE_SET("avx2", AVX2));
#endif
#if HWY_TARGETS & HWY_SSE4
    s.push_back(TARNWICK_LANE_SET("sse4", SSE4));
#endif
#if HWY_TARGETS & HWY_SSSE3
    s.push_back(TARNWICK_LANE_SET("ssse3", SSSE3));
#endif
#if HWY_TARGETS & HWY_SVE2_128
    s.push_back(TARNWICK_LANE_SET("sve2-128", SVE2_128));
#endif
#if HWY_TARGETS & HWY_SVE_256
    s.push_back(TARNWICK_LANE_SET("sve-256", SVE_256));
#endif
#if HWY_TARGETS & HWY_SVE2
    s.push_back(TARNWICK_LANE_SET("sve2", SVE2));
#endif
#if HWY_TARGETS & HWY_SVE
    s.push_back(TARNWICK_LANE_SET("sve", SVE));
#endif
#if HWY_TARGETS & HWY_NEON
    s.push_back(TARNWICK_LANE_SET("neon", NEON));
#endif
#if HWY_TARGETS & HWY_EMU128
    s.push_back(TARNWICK_LANE_SET("emu128", EMU128));
#endif
#if HWY_TARGETS & HWY_SCALAR
    s.push_back(TARNWICK_LANE_SET("scalar", SCALAR));
#endif
    // The sort starts past the reference, which must stay at the front as the fallback, and
    // chosenLaneKernels relies on this order to meet the widest set first.
    std::sort(s.begin() + 1, s.end(), [](const LaneKernels& a, const LaneKernels& b) { return a.target < b.target; });
    return s;
  }();
  return sets;
}

// Null until a set is chosen by name or first asked for. It points into the vector of allSets,
// which must therefore never change once built.
const LaneKernels* chosen = nullptr;

}  // namespace

// The reference needs its own test, since a target of 0 shares no bit with any mask.
bool LaneKernels::runsHere() const { return target == 0 || (hwy::SupportedTargets() & target) != 0; }

std::span<const LaneKernels> laneKernels() { return allSets(); }

const LaneKernels& chosenLaneKernels() {
  if (chosen == nullptr) {
    const std::vector<LaneKernels>& sets = allSets();
    // The search skips the reference, which runs everywhere and would otherwise always win.
    const auto widest = std::find_if(sets.begin() + 1, sets.end(), [](const LaneKernels& k) { return k.runsHere(); });
    chosen = widest != sets.end() ? &*widest : &sets.front();
  }
  return *chosen;
}

// A failed call leaves the earlier choice standing, and a successful one leaves why untouched.
bool chooseLaneKernels(std::string_view name, std::string& why) {
  std::string names;
  for (const LaneKernels& k : allSets()) {
    if (k.name == name) {
      if (!k.runsHere()) {
        why = "this processor cannot run the " + std::string(name) + " lane kernels";
        return false;
      }
      chosen = &k;
      return true;
    }
    names += names.empty() ? "" : ", ";
    names += k.name;
  }
  why = "no lane kernels are named '" + std::string(name) + "' (there are " + names + ")";
  return false;
}

namespace {

// The buffer on the columns as they now are.
void pointAt(PlacedBuffer& buffer, PlacedColumns& c) {
  // The columns are matched by position, so swapping two of the float ones would still compile.
  buffer.elements = {c.m.data(), c.c.data(), c.chord.data(), c.x.data(), c.receptor.data()};
  // The capacity is read from m alone, so all five columns must have the same length.
  buffer.capacity = static_cast<int>(c.m.size());
}

}  // namespace

// The buffer keeps a pointer to columns, which must outlive it and stay where it is.
PlacedBuffer placedBuffer(PlacedColumns& columns) {
  PlacedBuffer buffer{{}, 0, &columns, [](PlacedBuffer& b, int needed) {
                        PlacedColumns& c = *static_cast<PlacedColumns*>(b.owner);
                        // Doubling keeps regrowth rare, and needed covers empty columns: growing a
                        // row at a time gives 1, 2, 4, 8. Rows already placed are kept.
                        const std::size_t size = std::max<std::size_t>(needed, 2 * c.m.size());
                        for (std::vector<float>* column : {&c.m, &c.c, &c.chord, &c.x}) column->resize(size);
                        c.receptor.resize(size);
                        pointAt(b, c);
                      }};
  pointAt(buffer, columns);
  return buffer;
}

#endif  // HWY_ONCE
