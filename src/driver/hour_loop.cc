#include "driver/hour_loop.h"

#include "core/file_identity.h"
#include "core/hour_loop_observer.h"
#include "core/messages.h"
#include "core/run_state.h"
#include "dispersion/line_source.h"
#include "input/met_reader.h"
#include "links/hourly_link_reader.h"
#include "links/queue_model.h"
#include "report/hourly_results.h"
#include "report/link_pages.h"
#include "report/page_header.h"
#include "report/time_series.h"
#include "stats/averaging_periods.h"
#include "stats/calm_durations.h"
#include "stats/link_contributions.h"
#include "stats/rankings.h"

namespace {

void writeDayReached(RunState& state, int julianDay) {
  writeMessageLayout(state.files, "(1X,'  Processing has reached Julian day:',I3)", {julianDay});
}

void runHour(RunState& state, LineSourceWorkspace& workspace, int hour) {
  LoopState& loop = state.loop;
  const bool mainPass = loop.passNumber == 1;
  loop.currentHour = hour;
  loop.hoursProcessed += 1;
  loop.hourStamp = 24 * (loop.currentDay - 1) + hour;
  loop.hourNeeded = mainPass || hourNeeded(state, loop.hourStamp);

  // Both hourly files are read every hour so that they stay in step.
  readLinkHour(state, loop.currentDay, hour);
  readMetHour(state, loop.currentDay, hour);
  noteCalmHour(state, state.met.calm);
  if (!loop.hourNeeded) return;

  if (!state.met.calm) computeQueues(state);
  // The link pages are written while the other workers take the first links,
  // and each worker rounds the rows it computes and adds them to the PM
  // run-period sums.
  computeHourConcentrations(
      state, workspace, [&state] { writeLinkPages(state); }, [&state](int link) { finishLinkRow(state, link); });
  totalHour(state);
  addHourContributions(state);
  // The time series holds each hour once: the contribution pass writes no lines.
  if (mainPass) {
    writeTimeSeriesHour(state);
    updateAveragingPeriods(state);
  }
}

// The contribution pass reads the met data file a second time; a file
// changed since it was opened would give link contributions that no longer
// add up to the totals of the main pass.
// Each hour's met bytes are compared again as the contribution pass reads them.
void checkMetFileUnchanged(RunState& state) {
  const FileSet& files = state.files;
  if (!files.metStamp || stampFile(files.name(FileRole::MetData)) == files.metStamp) return;
  stopForChangedMetFile(state);
}

void finishPass(RunState& state) {
  const bool mainPass = state.loop.passNumber == 1;
  writeProgressPair(state.files, "END OF PROCESSING LOOP");
  if (mainPass) writeHourlyResults(state);
  rereadStartupTime(state);
  if (!mainPass) return;
  warnOfMetUnits(state);
  if (state.pollutant == Pollutant::PM) finishMainPass(state);
  if (state.observer) state.observer->afterMainPass();
  if (state.linkContributionOption >= 1) checkMetFileUnchanged(state);
  rewindIntermediate(state.files.intermediate2Out, state.files.intermediate2);
  state.files.metData.rewind();
  skipMetHeader(state);
  if (state.pollutant == Pollutant::CO) selectNonOverlappingEightHour(state);
  recordWindows(state);
  state.metState.metStartFound = false;
}

// A worker the system would not start only makes the run slower: say so to
// the person watching, on standard error, and go on with the others.
void noteWorkersMissing(Voice& voice, const WorkerPool& pool, int wanted) {
  if (pool.threadCount() >= wanted) return;
  voice.note("only " + std::to_string(pool.threadCount()) + " of " + std::to_string(wanted) +
             " worker threads could be started (" + pool.startFailure() +
             "); the run goes on with them, with the same results.");
}

// The hours a pass computes: every hour in the main pass, the hours of the
// recorded windows in the contribution pass (the others are only read).
long long hoursComputed(const RunState& state) {
  const long long hoursPerPass = 24LL * (state.endJulian - state.startJulian + 1);
  if (state.loop.passNumber == 1) return hoursPerPass;
  long long needed = 0;
  for (int day = state.startJulian; day <= state.endJulian; ++day)
    for (int hour = 1; hour <= 24; ++hour) needed += hourNeeded(state, 24 * (day - 1) + hour) ? 1 : 0;
  return needed;
}

void runPass(RunState& state, LineSourceWorkspace& workspace, int passes) {
  LoopState& loop = state.loop;
  const long long total = state.files.voice.showsProgress() ? hoursComputed(state) : 0;
  long long done = 0;
  loop.currentDay = state.startJulian;
  beginLinkPass(state);
  writeDayReached(state, state.startJulian);
  for (int day = state.startJulian; day <= state.endJulian; ++day) {
    loop.currentDay = day;
    if (day % 30 == 0 && day != state.startJulian) writeDayReached(state, day);
    beginLinkDay(state);
    for (int hour = 1; hour <= 24; ++hour) {
      // The progress line: the day and hour about to be computed and the
      // share of the pass's computed hours done before it.
      state.files.voice.progress(loop.passNumber, passes, day, hour, done, total);
      runHour(state, workspace, hour);
      if (loop.hourNeeded) ++done;
    }
  }
  finishPass(state);
}

}  // namespace

void runHourLoop(RunState& state) {
  const int passes = state.linkContributionOption + 1;
  prepareLinkPages(state);
  // One worker per processor the process may use; created once for the whole loop.
  const int processors = processorCount();
  LineSourceWorkspace workspace(processors, state.startWorker);
  noteWorkersMissing(state.files.voice, workspace.pool, processors);
  for (state.loop.passNumber = 1; state.loop.passNumber <= passes; ++state.loop.passNumber) {
    if (state.loop.passNumber == 2) writeProgressPair(state.files, "CALCULATING LINK CONTRIBUTIONS.");
    runPass(state, workspace, passes);
  }
  state.files.voice.endProgress();
}
