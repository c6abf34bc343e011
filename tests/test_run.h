#pragma once

// A run state whose files are strings, for tests of any subsystem.

#include <memory>
#include <sstream>
#include <string>

#include "driver/run_state.h"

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
    f.intermediate1 = FreeFormatReader(intermediate1, "tarnk.tm1", &f);
    f.intermediate2 = FreeFormatReader(intermediate2, "tarnk.tm2", &f);
    f.mainInput = FreeFormatReader(mainInput, "tarnk.inp", &f);
    f.metData = FreeFormatReader(met, "tarnk.met", &f);
  }
  void setMainInput(const std::string& text) { mainInput.str(text); mainInput.clear(); }
  void setMet(const std::string& text) { met.str(text); met.clear(); }
};
