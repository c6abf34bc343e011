#include "dispersion/line_source.h"

#include <string>

#include "driver/limits.h"
#include "driver/messages.h"
#include "driver/run_state.h"

namespace {

// The coefficient tables hold classes 1 to 6 only.
void checkStabilityClass(RunState& state) {
  const MetHour& met = state.met;
  if (met.stabilityClass >= 1 && met.stabilityClass <= kStabilityClasses) return;
  stopWithMessage(state.files, "The met record of Julian day " + std::to_string(met.julianDay) + ", hour " +
                                   std::to_string(met.hour) + " has stability class " +
                                   std::to_string(met.stabilityClass) +
                                   ", which has no dispersion coefficients; the run stops.");
}

}  // namespace

float computeCell(const HourSetup& hour, const LinkSetup& link, const Receptor& receptor) {
  const ReceptorSetup r = setupReceptor(hour, link, receptor);
  return walkElements(r.uDn, r.uUp, link.W, link.g, [&](float e1, float e2) {
    return elementContribution(hour.plume, link.plume, r.plume, e1, e2);
  });
}

void computeHourConcentrations(RunState& state) {
  for (int l = 1; l <= state.linkCount; ++l)
    for (int r = 1; r <= state.receptorCount; ++r) state.concentrationAt(l, r) = 0;
  if (state.met.calm) return;  // zeros, and no output factor
  checkStabilityClass(state);

  const HourSetup hour = setupHour(state);
  for (int l = 1; l <= state.linkCount; ++l) {
    const Link& link = state.links[l];
    if (state.linkHours[l].linkActive != 1) continue;
    // An empty queue (length 0) adds nothing; a link without width would never advance.
    if (!(link.LENGTH > 0) || !(link.W > 0)) continue;
    const LinkSetup linkSetup = setupLink(hour, link, state.linkHours[l]);
    for (int r = 1; r <= state.receptorCount; ++r) {
      // The output factor applied per cell gives the same bits as a final sweep.
      state.concentrationAt(l, r) = computeCell(hour, linkSetup, state.receptors[r]) * state.outputFactor;
    }
  }
}
