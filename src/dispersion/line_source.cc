#include "dispersion/line_source.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>

#include "core/hour_loop_observer.h"
#include "core/limits.h"
#include "core/messages.h"
#include "core/run_state.h"
#include "core/run_stop.h"
#include "dispersion/element_place.h"
#include "dispersion/element_walk.h"
#include "dispersion/lane_kernels.h"

namespace {

// The coefficient tables hold classes 1 to 6 only.
bool hasCoefficients(const MetHour& met) { return met.stabilityClass >= 1 && met.stabilityClass <= kStabilityClasses; }

}  // namespace

void checkStabilityClass(RunState& state) {
  const MetHour& met = state.met;
  if (hasCoefficients(met)) return;
  stopWithMessage(state.files, "The met record of Julian day " + std::to_string(met.julianDay) + ", hour " +
                                   std::to_string(met.hour) + " has stability class " +
                                   std::to_string(met.stabilityClass) +
                                   ", which has no dispersion coefficients; the run stops.",
                  placeOf(state.files.metData.fileName(), state.files.metData.lineNumber()));
}

namespace {

struct WorkDone {
  long long cells = 0, elements = 0;
};

// Any other ratio (never given by the link set-up) shares the last ladder.
int ladderIndex(float g) {
  const int i = growthRatioIndex(g);
  return i < 0 ? kGrowthRatioCount - 1 : i;
}

// The link's ladder for the hour's growth ratio, built the first time it is needed.
const ElementLadder& ladderFor(LinkCache& cache, const LinkSetup& link) {
  if (cache.ladderW != link.W) {
    cache.ladderW = link.W;
    cache.laddersBuilt = {};
  }
  const int i = ladderIndex(link.g);
  ElementLadder& ladder = cache.ladders[i];
  if (!cache.laddersBuilt[i] || ladder.g != link.g) {
    buildLadder(ladder, link.W, link.g);
    cache.laddersBuilt[i] = true;
  }
  return ladder;
}

// The receptors' places on the link, worked out again when the link has moved.
void updatePlaces(LinkCache& cache, const LinkSetup& link, const RunState& state) {
  if (cache.X1 == link.X1 && cache.Y1 == link.Y1 && cache.X2 == link.X2 && cache.Y2 == link.Y2 &&
      cache.LENGTH == link.LENGTH)
    return;
  cache.X1 = link.X1;
  cache.Y1 = link.Y1;
  cache.X2 = link.X2;
  cache.Y2 = link.Y2;
  cache.LENGTH = link.LENGTH;
  for (int r = 1; r <= state.receptorCount; ++r) {
    const Receptor& receptor = state.receptors[r];
    cache.places[r - 1] = {receptor.X, receptor.Y, receptor.Z, receptorFoot(link, receptor)};
  }
}

// One link's row of linkConcentration: zeros for a link that takes no part.
// The receptors are set up together and walked together, their walks
// placing the elements; the placed elements of all the receptors are
// evaluated together and summed receptor by receptor in walk order, which
// gives the bits of computeCell.
void computeLinkRow(RunState& state, const HourSetup& hour, LinkCache& cache, ElementBuffers& buffers, int l,
                    WorkDone& done) {
  const Link& link = state.links[l];
  const LinkHour& linkHour = state.linkHours[l];
  const int receptorCount = state.receptorCount;
  // An empty queue (length 0) adds nothing; a link without width would never advance.
  if (linkHour.linkActive != 1 || !(link.LENGTH > 0) || !(link.W > 0)) {
    for (int r = 1; r <= receptorCount; ++r) state.concentrationAt(l, r) = 0;
    return;
  }
  const LaneKernels& kernels = chosenLaneKernels();
  const LinkSetup linkSetup = setupLink(hour, link, linkHour);
  const ElementLadder& ladder = ladderFor(cache, linkSetup);
  updatePlaces(cache, linkSetup, state);
  kernels.setupReceptors(hour, linkSetup, cache.places.data(), receptorCount, buffers.receptors);

  // The walks place their elements in the worker's columns, grown as needed.
  PlacedBuffer buffer = placedBuffer(buffers.placed);
  long long taken = 0;
  const int placedCount = kernels.walkReceptors(linkSetup.plume, ladder, buffers.receptors, receptorCount,
                                                buffer, buffers.capped.data(), taken);
  // Grown only: the outcomes are all written by the kernel.
  if (buffers.results.size() < static_cast<std::size_t>(placedCount)) buffers.results.resize(placedCount);
  const PlacedElements& placed = buffer.elements;
  kernels.evaluateElements(hour.plume, linkSetup.plume, buffers.receptors, receptorCount, placed, placedCount,
                           buffers.results.data());

  // Each receptor's amounts in its walk order. A sum that starts at +0 is
  // never -0, so adding +0 for an element without an amount leaves its bits.
  std::array<float, kMaxReceptors>& sums = buffers.sums;
  std::fill_n(sums.begin(), receptorCount, 0.0f);
  for (int e = 0; e < placedCount; ++e) {
    const ElementResult& result = buffers.results[e];
    sums[placed.receptor[e]] += result.outcome == ElementOutcome::amount ? result.amount : 0.0f;
  }
  for (int i = 0; i < receptorCount; ++i) {
    // A walk that reached the cap gives not a number, whatever it placed.
    const float sum = buffers.capped[i] ? std::numeric_limits<float>::quiet_NaN() : sums[i];
    // The output factor applied per cell gives the same bits as a final sweep.
    state.concentrationAt(l, i + 1) = sum * state.outputFactor;
  }
  done.elements += taken;
  done.cells += receptorCount;
}

using Clock = std::chrono::steady_clock;

double secondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// The hour's links, shared out among the workers: each takes the links of
// its own share, the same every hour, then helps with the others'. So a
// link's row of the table and its cache are mostly written by the same
// processor from hour to hour and stay in its cache, instead of being
// fetched from the other processor's. A link's cache is touched only by the
// worker computing the link. The clock is read only when someone observes
// the hour loop.
struct HourJob {
  RunState& state;
  const HourSetup& hour;
  std::vector<LinkCache>& caches;
  std::vector<ElementBuffers>& buffers;
  WorkShares& shares;
  const std::function<void()>& alongside;  // the calling thread's work before its links
  const std::function<void(int)>& rowDone;  // each row once computed, by its worker
  const bool timed = state.observer != nullptr;
  const Clock::time_point handedOut = timed ? Clock::now() : Clock::time_point{};
  std::atomic<long long> cells{0}, elements{0};
  std::atomic<double> startSeconds{0}, busySeconds{0};

  void operator()(int worker) {
    const Clock::time_point start = timed ? Clock::now() : Clock::time_point{};
    if (worker == 0) alongside();
    WorkDone done;  // counted per worker, added once at the end
    for (int l = shares.take(worker); l != 0; l = shares.take(worker)) {
      computeLinkRow(state, hour, caches[l], buffers[worker], l, done);
      rowDone(l);
    }
    if (!timed) return;
    cells += done.cells;
    elements += done.elements;
    startSeconds += secondsBetween(handedOut, start);
    busySeconds += secondsBetween(start, Clock::now());
  }

  HourWork work() const {
    return HourWork{cells, elements, secondsBetween(handedOut, Clock::now()), startSeconds, busySeconds};
  }
};

}  // namespace

float computeCell(const HourSetup& hour, const LinkSetup& link, const Receptor& receptor) {
  ElementLadder ladder;
  buildLadder(ladder, link.W, link.g);
  const ReceptorSetup r = setupReceptor(hour, link, receptor, receptorFoot(link, receptor));
  return walkElements(r.uDn, r.uUp, ladder, [&](float e1, float e2) {
    return elementContribution(hour.plume, link.plume, r.plume, e1, e2);
  });
}

void computeHourConcentrations(RunState& state, LineSourceWorkspace& workspace,
                               const std::function<void()>& alongside, const std::function<void(int)>& rowDone) {
  if (state.met.calm) {  // zeros, and no output factor
    alongside();
    for (int l = 1; l <= state.linkCount; ++l) {
      for (int r = 1; r <= state.receptorCount; ++r) state.concentrationAt(l, r) = 0;
      rowDone(l);
    }
    return;
  }
  if (!hasCoefficients(state.met)) {
    alongside();  // what comes before the stop is written as it would be in any hour
    checkStabilityClass(state);
  }
  const HourSetup hour = setupHour(state);
  workspace.shares.reset(state.linkCount);
  HourJob job{state, hour, workspace.links, workspace.buffers, workspace.shares, alongside, rowDone};
  workspace.pool.run(job);
  if (job.timed) state.observer->hourComputed(job.work());
}

void computeHourConcentrations(RunState& state) {
  LineSourceWorkspace callerOnly(1);
  computeHourConcentrations(state, callerOnly);
}
