#include "dispersion/lane_kernels.h"

#include <array>
#include <cmath>
#include <string_view>

#if defined(__GLIBC__)
#include <gnu/libc-version.h>
#endif

#include "core/run_state.h"
#include "dispersion/element_place.h"
#include "dispersion/element_walk.h"

namespace {

void elementsOneAtATime(const PlumeHour& hour, const PlumeLink& link, const ReceptorSetup* receptors,
                        const PlacedElement* elements, int count, ElementResult* results) {
  for (int i = 0; i < count; ++i)
    results[i] = placedElementContribution(hour, link, receptors[elements[i].receptor].plume, elements[i].place);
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
      placed.elements[placedCount++] = {place, r};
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

const LaneKernels& chosenLaneKernels() {
  static const LaneKernels& chosen = []() -> const LaneKernels& {
    for (auto k = kKernels.rbegin(); k != kKernels.rend(); ++k)
      if (k->runsHere()) return *k;
    return kKernels.front();
  }();
  return chosen;
}
