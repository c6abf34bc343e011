#pragma once

// A run state whose files are string streams, like the tests' TestRun, but
// made once per fuzzing process and reset before every input: a fresh
// RunState costs megabytes of zeroed pages, which would slow fuzzing a
// hundredfold. The reset restores every field the readers fill.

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
    s.jobTitle = p.jobTitle;
    s.ATIM = p.ATIM, s.Z0 = p.Z0, s.VS = p.VS, s.VD = p.VD;
    s.receptorCount = p.receptorCount;
    s.coordinateScale = p.coordinateScale;
    s.feetFlag = p.feetFlag;
    s.startMonth = p.startMonth, s.startDay = p.startDay, s.startYear = p.startYear;
    s.endMonth = p.endMonth, s.endDay = p.endDay, s.endYear = p.endYear;
    s.startJulian = p.startJulian, s.endJulian = p.endJulian, s.startYear4 = p.startYear4;
    s.surfaceStationId = p.surfaceStationId, s.surfaceYear = p.surfaceYear;
    s.upperAirStationId = p.upperAirStationId, s.upperAirYear = p.upperAirYear;
    s.linkContributionOption = p.linkContributionOption;
    s.backgroundFlag = p.backgroundFlag;
    s.backgroundWord = p.backgroundWord;
    s.ruralUrbanSwitch = p.ruralUrbanSwitch;
    s.useUrbanMixing = p.useUrbanMixing;
    s.tier = p.tier, s.modeChar = p.modeChar, s.pollutantKind = p.pollutantKind;
    s.molecularWeight = p.molecularWeight, s.outputFactor = p.outputFactor;
    s.receptors = p.receptors;
    s.runTitle = p.runTitle;
    s.linkCount = p.linkCount;
    s.weekdayOfDayOne = p.weekdayOfDayOne;
    s.weekdayPatterns = p.weekdayPatterns;
    s.patternCount = p.patternCount;
    s.links = p.links;
    s.linkHours = p.linkHours;
    s.linkHeaderYear = p.linkHeaderYear, s.linkHeaderWeekday = p.linkHeaderWeekday;
    s.linkHeaderHour = p.linkHeaderHour;
    s.BKG = p.BKG;
    s.linkDateChecked = p.linkDateChecked;
    s.met = p.met;
    s.metState = p.metState;
    s.dispersion = p.dispersion;
    s.loop = p.loop;
    s.linkWeek = LinkWeekCache{};
  }
};
