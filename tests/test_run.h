#pragma once

// A run state whose files are strings, for tests of any subsystem.

#include <memory>
#include <sstream>
#include <string>

#include "core/run_state.h"

struct TestRun {
  std::unique_ptr<RunState> owned = std::make_unique<RunState>();
  RunState& state = *owned;
  std::ostringstream console, messages, report, linkFile, csv;
  std::stringstream intermediate1, intermediate2;
  std::istringstream mainInput, met;

  TestRun() {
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
