#include "dispersion/lane_kernels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>

#if defined(__GLIBC__)
#include <gnu/libc-version.h>
#endif

#include "core/run_state.h"
#include "dispersion/element_place.h"
#include "dispersion/element_walk.h"

namespace {

void elementsOneAtATime(const PlumeHour& hour, const PlumeLink& link, const ReceptorSetup* receptors,
                        const PlacedElements& elements, int count, ElementResult* results) {
  for (int i = 0; i < count; ++i)
    results[i] = placedElementContribution(hour, link, receptors[elements.receptor[i]].plume, placeOf(elements, i));
}

void receptorsOneAtATime(const HourSetup& hour, const LinkSetup& link, const ReceptorPlace* places, int count,
                         ReceptorSetup* receptors) {
  for (int i = 0; i < count; ++i) {
    const Receptor receptor{"", places[i].X, places[i].Y, places[i].Z};
    receptors[i] = setupReceptor(hour, link, receptor, places[i].foot);
  }
}

int walksOneAtATime(const PlumeLink& link, const ElementLadder& ladder, const ReceptorSetup* receptors, int count,
                    PlacedBuffer& placed, bool* capped, long long& taken) {
  int placedCount = 0;
  for (int r = 0; r < count; ++r) {
    const PlumeReceptor& receptor = receptors[r].plume;
    const float walk = walkElements(receptors[r].uDn, receptors[r].uUp, ladder, [&](float e1, float e2) -> ElementResult {
      ++taken;
      ElementPlace place;
      if (!placeElement(link, receptor, e1, e2, place)) return {ElementOutcome::behind, 0};
      if (placedCount == placed.capacity) placed.grow(placed, placedCount + 1);
      const PlacedElements& e = placed.elements;
      e.m[placedCount] = place.m;
      e.c[placedCount] = place.c;
      e.chord[placedCount] = place.chord;
      e.x[placedCount] = place.x;
      e.receptor[placedCount++] = r;
      return {ElementOutcome::dropped, 0};
    });
    capped[r] = std::isnan(walk);
  }
  return placedCount;
}

bool always() { return true; }

#if defined(__x86_64__)
bool hasAvx2() { return __builtin_cpu_supports("avx2"); }
bool hasAvx512() { return __builtin_cpu_supports("avx512f"); }

// The C library releases whose expf and powf, on a processor with AVX2 and
// fused multiply-adds (where the library takes their FMA variants), give the
// bits of exponentialLanesAvx512Tabled and powerLanesAvx512Tabled: checked
// one release at a time by make check-tabled-math (every float argument of
// expf; every x of powf at a list of exponents, and a billion random pairs).
// Elsewhere the kernels call expf and powf themselves.
bool libraryMathIsTabled() {
#if defined(__GLIBC__)
  constexpr std::string_view kCheckedReleases[] = {"2.36"};
  const std::string_view release = gnu_get_libc_version();
  for (std::string_view checked : kCheckedReleases)
    if (release == checked) return true;
#endif
  return false;
}

bool hasAvx512AndTabledMath() {
  return hasAvx512() && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") && libraryMathIsTabled();
}
#endif

const std::array kKernels = {
    LaneKernels{"one at a time", elementsOneAtATime, receptorsOneAtATime, walksOneAtATime, always},
    LaneKernels{"baseline", elementLanesBaseline, receptorLanesBaseline, walkLanesBaseline, always},
#if defined(__x86_64__)
    LaneKernels{"avx2", elementLanesAvx2, receptorLanesAvx2, walkLanesAvx2, hasAvx2},
    LaneKernels{"avx512", elementLanesAvx512, receptorLanesAvx512, walkLanesAvx512, hasAvx512},
    LaneKernels{"avx512, tabled exp and pow", elementLanesAvx512Tabled, receptorLanesAvx512Tabled, walkLanesAvx512Tabled, hasAvx512AndTabledMath},
#endif
};

}  // namespace

std::span<const LaneKernels> laneKernels() { return kKernels; }

namespace {

// The buffer on the columns as they now are.
void pointAt(PlacedBuffer& buffer, PlacedColumns& c) {
  buffer.elements = {c.m.data(), c.c.data(), c.chord.data(), c.x.data(), c.receptor.data()};
  buffer.capacity = static_cast<int>(c.m.size());
}

}  // namespace

PlacedBuffer placedBuffer(PlacedColumns& columns) {
  PlacedBuffer buffer{{}, 0, &columns, [](PlacedBuffer& b, int needed) {
                        PlacedColumns& c = *static_cast<PlacedColumns*>(b.owner);
                        const std::size_t size = std::max<std::size_t>(needed, 2 * c.m.size());
                        for (std::vector<float>* column : {&c.m, &c.c, &c.chord, &c.x}) column->resize(size);
                        c.receptor.resize(size);
                        pointAt(b, c);
                      }};
  pointAt(buffer, columns);
  return buffer;
}

const LaneKernels& chosenLaneKernels() {
  static const LaneKernels& chosen = []() -> const LaneKernels& {
    for (auto k = kKernels.rbegin(); k != kKernels.rend(); ++k)
      if (k->runsHere()) return *k;
    return kKernels.front();
  }();
  return chosen;
}
