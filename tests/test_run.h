#pragma once

// A run state whose files are strings, for tests of any subsystem, and the
// clock of every test run.

#include <memory>
#include <sstream>
#include <string>

#include "core/clock.h"
#include "core/run_state.h"

// The clock of test runs: 5 January 2010 09:03:07 UTC, and each later
// reading one day, one hour, one minute and one second after the one before,
// so that a page header shows which reading it carries.
inline ClockSource steppingClock() {
  return [next = 1262682187LL]() mutable {
    const ClockReading reading = utcReading(next);
    next += 90061;
    return reading;
  };
}

struct TestRun {
  std::unique_ptr<RunState> owned = std::make_unique<RunState>();
  RunState& state = *owned;
  std::ostringstream console, messages, report, linkFile, csv;
  std::stringstream intermediate1, intermediate2;
  std::istringstream mainInput, met;

  TestRun() {
    state.readClock = steppingClock();
    FileSet& f = state.files;
    f.console = OutputFile{&console, "console", "\n"};
    f.messageFile = OutputFile{&messages, "tarnk.err"};
    f.report = OutputFile{&report, "tarnk.out"};
    f.linkFile = OutputFile{&linkFile, "tarnk.lnk"};
    f.csvFile = OutputFile{&csv, "tarnk.csv"};
    f.intermediate1Out = OutputFile{&intermediate1, "tarnk.tm1"};
    f.intermediate2Out = OutputFile{&intermediate2, "tarnk.tm2"};
    f.intermediate1 = f.reader(intermediate1, "tarnk.tm1");
    f.intermediate2 = f.reader(intermediate2, "tarnk.tm2");
    f.mainInput = f.reader(mainInput, "tarnk.inp");
    f.metData = f.reader(met, "tarnk.met");
  }
  void setMainInput(const std::string& text) { mainInput.str(text); mainInput.clear(); }
  void setMet(const std::string& text) { met.str(text); met.clear(); }
};

// Free-flow roads 1 to count of the report tests: "Road i", 100 m due east
// from the origin, at grade, 10 m wide.
inline void addPlainRoads(RunState& state, int count) {
  state.linkCount = count;
  for (int i = 1; i <= count; ++i) {
    Link& l = state.links[i];
    l.linkKind = LinkKind::FreeFlow;
    l.description = "Road " + std::to_string(i);
    l.description.resize(40, ' ');
    l.X2 = 100, l.LENGTH = 100, l.BRG = 90, l.TYPE = "AG", l.W = 10;
  }
}
