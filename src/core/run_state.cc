/*
 * Sizes the link-by-receptor tables, each one larger than its limit so that both index from 1, and
 * numbers the links.
 */
#include "core/run_state.h"

RunState::RunState()
    : linkConcentration(static_cast<size_t>(kMaxLinks + 1) * (kMaxReceptors + 1), 0.0f) {
  for (int i = 1; i <= kMaxLinks; ++i) links[i].linkNumber = i;
  stats.contributions.linkContribution.assign(
      static_cast<size_t>(3) * (kMaxReceptors + 1) * 3 * (kMaxLinks + 1), 0.0f);
  stats.contributions.runPeriodSums.assign(static_cast<size_t>(kMaxLinks + 1) * (kMaxReceptors + 1), 0.0f);
}
