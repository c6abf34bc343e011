#pragma once

// The element walk: a receptor's elements along a link, from its foot point
// upwind and then downwind, on the link's element ladder.

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/elementary_math.h"
#include "dispersion/element_ladder.h"
#include "dispersion/element_plume.h"

// Powers g^n of the growth ratio g for n = 0 .. kTabledPowers - 1, computed
// once with ownPow and so equal to it bit for bit; null when g is not one
// of the walk's growth ratios (kGrowthRatios).
constexpr int kTabledPowers = 128;
const float* growthPowers(float g);

// The ladder of width W and growth ratio g (element_ladder.h).
void buildLadder(ElementLadder& ladder, float W, float g);

// The element walk of one receptor along one link. The link is cut into
// elements of length W, W*g, W*g^2, ... measured from the receptor's foot
// point, first upwind (+u) and then downwind (-u), each phase ending at a link
// end. element(e1, e2) gives the element's outcome; the amounts are summed in
// walk order, in single precision. A phase that reaches kMaxPhaseElements
// ends the walk with not a number, which the hour's totals then report.
template <class Element>
float walkElements(float uDn, float uUp, const ElementLadder& ladder, Element&& element) {
  const float* ends = ladder.ends;
  float sum = 0;
  float dir = uUp > 0 ? 1.0f : -1.0f;
  bool lastElement = false;  // set when an element reaches the downwind end
  for (;;) {  // a phase
    const float step = ladder.W * dir;
    // Elements that end short of the link's near end are skipped: pass them
    // at once, to the last k whose end k is short of it.
    const float nearEnd = dir > 0 ? uDn : -uUp;
    int k = endsShortOf(ladder, nearEnd);  // element k lies between the phase's ends k and k + 1
    float e1 = k == 0 ? 0.0f : dir * ends[k];
    float e2 = k + 1 < kLadderSize ? dir * ends[k + 1] : e1 + step * ownPow(ladder.g, static_cast<float>(k));
    bool phaseEnds = false;
    for (int taken = 0;; ++taken) {  // an element
      if (taken == kMaxPhaseElements) return std::numeric_limits<float>::quiet_NaN();
      bool skip = false;
      if (dir > 0) {
        if (uDn >= e1 && uDn >= e2) {
          skip = true;  // entirely beyond the downwind end
        } else if (!(e1 > uDn && e2 < uUp)) {
          e1 = std::max(uDn, e1);
          if (e2 >= uUp) {  // reaches the upwind end: last of this phase
            dir = -1;
            phaseEnds = true;
          }
          e2 = std::min(e2, uUp);
        }
      } else {
        if (e1 >= uUp && e2 >= uUp) {
          skip = true;  // entirely beyond the upwind end
        } else if (!(e1 < uUp && e2 > uDn)) {
          e1 = std::min(uUp, e1);
          if (e2 <= uDn) lastElement = true;
          e2 = std::max(e2, uDn);
        }
      }
      if (!skip) {
        const ElementResult result = element(e1, e2);
        if (result.outcome == ElementOutcome::behind) {
          if (dir < 0) return sum;
        } else {
          if (result.outcome == ElementOutcome::amount) sum += result.amount;
          if (lastElement) return sum;
        }
      }
      if (phaseEnds) break;
      // Only the last element of a phase is clipped, so e2 is still the unclipped end.
      ++k;
      e1 = e2;
      e2 = k + 1 < kLadderSize ? dir * ends[k + 1] : e2 + step * ownPow(ladder.g, static_cast<float>(k));
    }
    // The upwind phase has ended; walk downwind only if the link reaches there.
    if (uDn >= 0) return sum;
  }
}

// The walk with a ladder built for the call.
template <class Element>
float walkElements(float uDn, float uUp, float W, float g, Element&& element) {
  ElementLadder ladder;
  buildLadder(ladder, W, g);
  return walkElements(uDn, uUp, ladder, element);
}
