#include "dispersion/line_source.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <string>

#include "core/limits.h"
#include "core/messages.h"
#include "core/run_state.h"
#include "core/run_stop.h"
#include "dispersion/element_place.h"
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

int ladderIndex(float g) {
  if (g == 1.1f) return 0;
  if (g == 1.5f) return 1;
  if (g == 2.0f) return 2;
  return 3;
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
// The receptors are set up together; each receptor's walk then places its
// elements, the placed elements of all the receptors are evaluated together
// and summed receptor by receptor in walk order, which gives the bits of
// computeCell.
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
  kernels.setupReceptors(hour, linkSetup, cache.places.data(), receptorCount, buffers.receptors.data());

  std::vector<PlacedElement>& placed = buffers.placed;
  placed.clear();
  long long taken = 0;
  for (int i = 0; i < receptorCount; ++i) {
    const ReceptorSetup& receptor = buffers.receptors[i];
    buffers.firstPlaced[i] = static_cast<int>(placed.size());
    // The walk needs only to know which elements are behind the receptor.
    buffers.walkValue[i] = walkElements(receptor.uDn, receptor.uUp, ladder, [&](float e1, float e2) -> ElementResult {
      ++taken;
      ElementPlace place;
      if (!placeElement(linkSetup.plume, receptor.plume, e1, e2, place)) return {ElementOutcome::behind, 0};
      placed.push_back({place, i});
      return {ElementOutcome::dropped, 0};
    });
  }
  buffers.firstPlaced[receptorCount] = static_cast<int>(placed.size());
  buffers.results.resize(placed.size());
  kernels.evaluateElements(hour.plume, linkSetup.plume, buffers.receptors.data(), placed.data(),
                           static_cast<int>(placed.size()), buffers.results.data());

  for (int i = 0; i < receptorCount; ++i) {
    float sum = 0;
    if (std::isnan(buffers.walkValue[i])) {
      sum = buffers.walkValue[i];
    } else {
      for (int e = buffers.firstPlaced[i]; e < buffers.firstPlaced[i + 1]; ++e)
        if (buffers.results[e].outcome == ElementOutcome::amount) sum += buffers.results[e].amount;
    }
    // The output factor applied per cell gives the same bits as a final sweep.
    state.concentrationAt(l, i + 1) = sum * state.outputFactor;
  }
  done.elements += taken;
  done.cells += receptorCount;
}

// The hour's links, handed out one at a time to whichever worker is free.
// A link's cache is touched only by the worker computing the link.
struct HourJob {
  RunState& state;
  const HourSetup& hour;
  std::vector<LinkCache>& caches;
  std::vector<ElementBuffers>& buffers;
  const std::function<void()>& alongside;  // the calling thread's work before its links
  const std::function<void(int)>& rowDone;  // each row once computed, by its worker
  std::atomic<int> nextLink{1};
  std::atomic<long long> cells{0}, elements{0};

  void operator()(int worker) {
    if (worker == 0) alongside();
    WorkDone done;  // counted per worker, added once at the end
    for (int l = nextLink++; l <= state.linkCount; l = nextLink++) {
      computeLinkRow(state, hour, caches[l], buffers[worker], l, done);
      rowDone(l);
    }
    cells += done.cells;
    elements += done.elements;
  }
};

}  // namespace

const float* growthPowers(float g) {
  static const auto tables = [] {
    std::array<std::array<float, kTabledPowers>, 4> t{};
    // Read through volatile so that the compiler cannot fold the powers with
    // its own (differently rounded) arithmetic: the walk must see std::pow's bits.
    static volatile const float ratios[4] = {1.1f, 1.5f, 2.0f, 4.0f};
    for (int i = 0; i < 4; ++i)
      for (int n = 0; n < kTabledPowers; ++n) t[i][n] = std::pow(ratios[i], static_cast<float>(n));
    return t;
  }();
  if (g == 1.1f) return tables[0].data();
  if (g == 1.5f) return tables[1].data();
  if (g == 2.0f) return tables[2].data();
  if (g == 4.0f) return tables[3].data();
  return nullptr;
}

void buildLadder(ElementLadder& ladder, float W, float g) {
  ladder.W = W;
  ladder.g = g;
  const float* powers = growthPowers(g);
  ladder.ends[0] = 0;
  ladder.ends[1] = W;
  for (int k = 1; k + 1 < kLadderSize; ++k) {
    const float gk = powers ? powers[k] : std::pow(g, static_cast<float>(k));
    ladder.ends[k + 1] = ladder.ends[k] + W * gk;
  }
  ladder.ascending = true;
  for (int k = 0; k + 1 < kLadderSize; ++k) ladder.ascending &= ladder.ends[k] <= ladder.ends[k + 1];
}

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
  HourJob job{state, hour, workspace.links, workspace.buffers, alongside, rowDone};
  const auto start = std::chrono::steady_clock::now();
  workspace.pool.run(job);
  state.loop.cellSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.loop.hoursComputed += 1;
  state.loop.cellsComputed += job.cells;
  state.loop.elementsComputed += job.elements;
}

void computeHourConcentrations(RunState& state) {
  LineSourceWorkspace callerOnly(1);
  computeHourConcentrations(state, callerOnly);
}
