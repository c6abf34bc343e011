#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "core/limits.h"
#include "core/worker_pool.h"
#include "dispersion/element_lanes.h"
#include "dispersion/element_plume.h"
#include "dispersion/link_plume_setup.h"

struct RunState;

// Powers g^n of the growth ratio g for n = 0 .. kTabledPowers - 1, computed
// once with std::pow and so equal to it bit for bit; null when g is not one
// of the four ratios of the element walk.
constexpr int kTabledPowers = 128;
const float* growthPowers(float g);

// Element ends of a walk phase, measured from the foot point in the phase's
// sense: ends[0] = 0, ends[1] = W, ends[k + 1] = ends[k] + W * g^k, each step
// rounded exactly as the walk rounds it. The downwind phase uses the same
// ends negated, which rounding to nearest gives bit for bit.
constexpr int kLadderSize = 64;
struct ElementLadder {
  float W = 0, g = 1;
  std::array<float, kLadderSize> ends{};
  bool ascending = false;  // each end at least the one before (none is not a number)
};
// The walk counts the ends short of a phase's near end among the first
// kFirstEnds, and among the others only when they may be.
constexpr int kFirstEnds = 16;
void buildLadder(ElementLadder& ladder, float W, float g);

// What the computation keeps from hour to hour of a run for one link: the
// receptors with their foot points on it (receptor r at r - 1), valid while
// its end points and length stay as recorded (a queue link's change with its
// queue), and its element ladders, one per growth ratio, valid while its
// width stays the same.
struct LinkCache {
  float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  double LENGTH = -1;  // matches no link at first
  std::array<ReceptorPlace, kMaxReceptors> places{};
  float ladderW = -1;
  std::array<bool, 4> laddersBuilt{};
  std::array<ElementLadder, 4> ladders{};
};

// What one worker gathers while it computes a link: the receptors' plume
// quantities, the elements their walks place (in walk order, receptor by
// receptor) and the elements' outcomes, evaluated together.
// Receptor r is at r - 1 in each array.
struct ElementBuffers {
  std::array<ReceptorSetup, kMaxReceptors> receptors{};
  std::array<float, kMaxReceptors> walkValue{};  // not a number where a walk reached the cap
  std::array<int, kMaxReceptors + 1> firstPlaced{};  // receptor r's elements: firstPlaced[r - 1] .. firstPlaced[r] - 1
  std::vector<PlacedElement> placed;
  std::vector<ElementResult> results;
};

// Workers, link caches and element buffers of the hour loop, created once per run.
struct LineSourceWorkspace {
  explicit LineSourceWorkspace(int threadCount, const ThreadStarter& start = startThread)
      : pool(threadCount, start), links(kMaxLinks + 1), buffers(pool.threadCount()) {}
  WorkerPool pool;
  std::vector<LinkCache> links;
  std::vector<ElementBuffers> buffers;  // one per worker
};

// Stops the run when the hour's stability class has no dispersion
// coefficients; every hour that is not calm is checked before it is computed.
void checkStabilityClass(RunState& state);

// Fills linkConcentration for the hour from every active link at every receptor.
// Stops the run when a non-calm hour's stability class has no coefficients.
void computeHourConcentrations(RunState& state);

// The same, with the links shared out among the workspace's workers. Every
// cell is computed on its own from read-only set-up values, so the table
// holds the same bits whatever the number of workers. The calling thread
// first does alongside(), which must neither change what the cells are
// computed from nor read the table, while the other workers start on the
// links; a stop in it is raised once the workers have finished. Each link's
// row, once complete, is handed to rowDone(link) by the worker that computed
// it (in a calm hour, the row of zeros); rowDone may change that row alone.
void computeHourConcentrations(RunState& state, LineSourceWorkspace& workspace,
                               const std::function<void()>& alongside = [] {},
                               const std::function<void(int)>& rowDone = [](int) {});

// Concentration of one link at one receptor before the output factor, from
// read-only set-up values only, one element at a time: the reference that
// the hour's computation, which evaluates a link's elements together, gives
// bit for bit.
float computeCell(const HourSetup& hour, const LinkSetup& link, const Receptor& receptor);

// Elements of one walk phase at most. With finite link ends and a width above
// 0 a phase ends within about 1000 elements (the ends overflow to infinity,
// which passes every link end, by then even for the narrowest width and the
// smallest growth ratio); only ends that are not a number could walk on.
constexpr int kMaxPhaseElements = 4096;

// The element walk of one receptor along one link. The link is cut into
// elements of length W, W*g, W*g^2, ... measured from the receptor's foot
// point, first upwind (+u) and then downwind (-u), each phase ending at a link
// end. element(e1, e2) gives the element's outcome; the amounts are summed in
// walk order, in single precision. A phase that reaches kMaxPhaseElements
// ends the walk with not a number, which the hour's totals then report.
template <class Element>
float walkElements(float uDn, float uUp, const ElementLadder& ladder, Element&& element) {
  const float* ends = ladder.ends.data();
  float sum = 0;
  float dir = uUp > 0 ? 1.0f : -1.0f;
  bool lastElement = false;  // set when an element reaches the downwind end
  for (;;) {  // a phase
    const float step = ladder.W * dir;
    // Elements that end short of the link's near end are skipped: pass them
    // at once, to the last k whose end k is short of it. The ends rise, so
    // that k is the count of ends 1 .. kLadderSize - 1 short of the near end
    // (none when it is not a number), counted without a branch per end where
    // the first element does not already reach it.
    const float nearEnd = dir > 0 ? uDn : -uUp;
    int k = 0;  // element k lies between the phase's ends k and k + 1
    if (ends[1] <= nearEnd) {
      for (int j = 1; j < kFirstEnds; ++j) k += ends[j] <= nearEnd;
      // On an ascending ladder no later end is short of it when this one is not.
      if (!ladder.ascending || ends[kFirstEnds] <= nearEnd)
        for (int j = kFirstEnds; j < kLadderSize; ++j) k += ends[j] <= nearEnd;
    }
    float e1 = k == 0 ? 0.0f : dir * ends[k];
    float e2 = k + 1 < kLadderSize ? dir * ends[k + 1] : e1 + step * std::pow(ladder.g, static_cast<float>(k));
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
      e2 = k + 1 < kLadderSize ? dir * ends[k + 1] : e2 + step * std::pow(ladder.g, static_cast<float>(k));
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
