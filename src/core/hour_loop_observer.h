#pragma once

// The work and wall time of one hour that the workers computed.
struct HourWork {
  long long cells = 0, elements = 0;  // link-receptor cells and elements evaluated
  // Wall time from the hour's links being handed out to the last one done
  // (the link pages, written alongside, included).
  double cellSeconds = 0;
  // Summed over the workers: the time from the hand-out to a worker starting
  // on the links, and from its start to its last link done. The rest of
  // workers x cellSeconds is waiting for the others.
  double workerStartSeconds = 0, workerBusySeconds = 0;
};

// Someone watching the hour loop from outside: a test that changes files
// between the passes, the bench that times the hours. The program attaches
// none, and without one the computation reads no clock.
class HourLoopObserver {
 public:
  virtual ~HourLoopObserver() = default;
  // After the main pass, before the met data file is checked and rewound.
  virtual void afterMainPass() {}
  // After each hour that the workers computed (calm hours are not).
  virtual void hourComputed(const HourWork&) {}
};
