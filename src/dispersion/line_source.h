#pragma once

#include <algorithm>
#include <cmath>

#include "dispersion/element_plume.h"
#include "dispersion/link_plume_setup.h"

struct RunState;
class WorkerPool;

// Fills linkConcentration for the hour from every active link at every receptor.
// Stops the run when a non-calm hour's stability class has no coefficients.
void computeHourConcentrations(RunState& state);

// The same, with the links shared out among the pool's workers. Every cell is
// computed on its own from read-only set-up values, so the table holds the
// same bits whatever the number of workers.
void computeHourConcentrations(RunState& state, WorkerPool& pool);

// Concentration of one link at one receptor before the output factor, from
// read-only set-up values only: cells can be computed in any order or
// concurrently with the same bits. Adds the elements taken to elements.
float computeCell(const HourSetup& hour, const LinkSetup& link, const Receptor& receptor, long long& elements);
float computeCell(const HourSetup& hour, const LinkSetup& link, const Receptor& receptor);

// Powers g^n of the growth ratio g for n = 0 .. kTabledPowers - 1, computed
// once with std::pow and so equal to it bit for bit; null when g is not one
// of the four ratios of the element walk.
constexpr int kTabledPowers = 128;
const float* growthPowers(float g);

// The element walk of one receptor along one link. The link is cut into
// elements of length W, W*g, W*g^2, ... measured from the receptor's foot
// point, first upwind (+u) and then downwind (-u), each phase ending at a link
// end. element(e1, e2) gives the element's outcome; the amounts are summed in
// walk order, in single precision.
template <class Element>
float walkElements(float uDn, float uUp, float W, float g, Element&& element) {
  const float* powers = growthPowers(g);
  float sum = 0;
  float dir = uUp > 0 ? 1.0f : -1.0f;
  float n = 0;
  bool lastElement = false;  // set when an element reaches the downwind end
  for (;;) {  // a phase
    float e1 = 0;
    float e2 = W * dir;
    for (;;) {  // an element
      bool skip = false;
      if (dir > 0) {
        if (uDn >= e1 && uDn >= e2) {
          skip = true;  // entirely beyond the downwind end
        } else if (!(e1 > uDn && e2 < uUp)) {
          e1 = std::max(uDn, e1);
          if (e2 >= uUp) {  // reaches the upwind end: last of this phase
            dir = -1;
            n = -1;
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
      n = n + 1;
      if (n == 0) break;
      e1 = e2;
      const float gn = powers && n < kTabledPowers ? powers[static_cast<int>(n)] : std::pow(g, n);
      e2 = e2 + W * dir * gn;
    }
    // The upwind phase has ended; walk downwind only if the link reaches there.
    if (uDn >= 0) return sum;
  }
}
