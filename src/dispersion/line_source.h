#pragma once

#include <array>
#include <functional>
#include <vector>

#include "core/limits.h"
#include "core/work_shares.h"
#include "core/worker_pool.h"
#include "dispersion/element_ladder.h"
#include "dispersion/element_lanes.h"
#include "dispersion/element_plume.h"
#include "dispersion/lane_kernels.h"
#include "dispersion/link_plume_setup.h"

struct RunState;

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
  std::array<bool, kGrowthRatioCount> laddersBuilt{};
  std::array<ElementLadder, kGrowthRatioCount> ladders{};
};

// What one worker gathers while it computes a link: the receptors' plume
// quantities, the elements their walks place (each receptor's in walk
// order), the elements' outcomes, evaluated together, and the receptors'
// sums. Receptor r is at r - 1 in each array but placed and results.
struct ElementBuffers {
  ReceptorColumns receptors;
  std::array<bool, kMaxReceptors> capped{};  // where a walk reached the cap (its sum is not a number)
  std::array<float, kMaxReceptors> sums{};
  PlacedColumns placed;
  std::vector<ElementResult> results;
};

// Workers, link caches and element buffers of the hour loop, created once per run.
struct LineSourceWorkspace {
  explicit LineSourceWorkspace(int threadCount, const ThreadStarter& start = startThread)
      : pool(threadCount, start), shares(pool.threadCount()), links(kMaxLinks + 1), buffers(pool.threadCount()) {}
  WorkerPool pool;
  WorkShares shares;  // the hour's links among the workers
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
// it (in a calm hour, the row of zeros); rowDone may change that row, and
// what belongs to that link, alone.
void computeHourConcentrations(RunState& state, LineSourceWorkspace& workspace,
                               const std::function<void()>& alongside = [] {},
                               const std::function<void(int)>& rowDone = [](int) {});

// Concentration of one link at one receptor before the output factor, from
// read-only set-up values only, one element at a time: the reference that
// the hour's computation, which evaluates a link's elements together, gives
// bit for bit.
float computeCell(const HourSetup& hour, const LinkSetup& link, const Receptor& receptor);
