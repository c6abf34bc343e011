#pragma once

// A run state whose files are string streams, like the tests' TestRun, but
// made once per fuzzing process and reset before every input: a fresh
// RunState costs megabytes of zeroed pages, which would slow fuzzing a
// hundredfold. The reset restores every field the readers fill: the main
// input's records as one whole, then the met data, dispersion and loop.

#include <memory>
#include <sstream>
#include <string>

#include "core/run_state.h"

class FuzzRun {
  std::unique_ptr<RunState> owned_ = std::make_unique<RunState>();
  std::unique_ptr<const RunState> pristine_ = std::make_unique<RunState>();

 public:
  // Restores the run after an input too, so that what an input allocated is
  // freed within it: libFuzzer then finds as many frees as allocations and
  // does not run the input again to look for a leak.
  struct ResetAtEnd {
    ~ResetAtEnd() { reset(); }
  };

  static FuzzRun& reset() {
    static FuzzRun* run = new FuzzRun();
    run->restore();
    return *run;
  }

  RunState& state = *owned_;
  std::ostringstream console, messages, report, linkFile, csv;
  std::stringstream intermediate1, intermediate2;
  std::istringstream mainInput, met;

  void setMainInput(const std::string& text) { mainInput.str(text); mainInput.clear(); }
  void setMet(const std::string& text) { met.str(text); met.clear(); }

 private:
  FuzzRun() = default;

  void restore() {
    for (std::ostringstream* out : {&console, &messages, &report, &linkFile, &csv}) {
      out->str("");
      out->clear();
    }
    for (std::stringstream* work : {&intermediate1, &intermediate2}) {
      work->str("");
      work->clear();
    }
    setMainInput("");
    setMet("");
    bindFiles();
    restoreFields(*pristine_);
  }

  void bindFiles() {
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

  // Everything the main input, link section and met readers fill.
  void restoreFields(const RunState& p) {
    RunState& s = state;
    static_cast<MainInputRecords&>(s) = p;
    s.met = p.met;
    s.metState = p.metState;
    s.dispersion = p.dispersion;
    s.loop = p.loop;
  }
};
