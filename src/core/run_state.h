#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/file_set.h"
#include "core/limits.h"
#include "core/link_records.h"
#include "core/met_records.h"
#include "core/report_state.h"
#include "core/statistics_state.h"
#include "core/worker_pool.h"

class HourLoopObserver;

struct Receptor {
  std::string name;  // 40 characters
  float X = 0, Y = 0, Z = 0;  // metres
  int inputLine = 0;  // its line in the main input file, for warnings
};

// Counters of the hour loop.
struct LoopState {
  int passNumber = 0;
  int currentDay = 0;
  int currentHour = 0;
  int weekdayCounter = 0;
  int hoursProcessed = 0;
  int hourStamp = 0;
  bool hourNeeded = true;
};

// The pollutant of a run, from the MODE character: C gives CO (results in
// parts per million), P gives PM (micrograms per cubic metre); any other
// MODE is held as Invalid until the input echo reports it and stops.
enum class Pollutant { CO, PM, Invalid };

// Everything the main input file gives a run: records 1 to 6, then the link
// section with the hour of link data last read. One copyable whole, so that a
// run can be reset, or a part of it handed to a procedure that needs no more.
struct MainInputRecords {
  // Records 1 to 6
  std::string jobTitle;  // 60 characters
  float ATIM = 0, Z0 = 0, VS = 0, VD = 0;  // as read: minutes, cm, cm/s, cm/s
  int receptorCount = 0;
  float coordinateScale = 1;
  int feetFlag = 0;
  int startMonth = 0, startDay = 0, startYear = 0;  // two-digit year
  int endMonth = 0, endDay = 0, endYear = 0;
  int startJulian = 0, endJulian = 0;
  int startYear4 = 0;
  int surfaceStationId = 0, surfaceYear = 0, upperAirStationId = 0, upperAirYear = 0;
  int linkContributionOption = 0;
  int backgroundFlag = 0;
  std::string backgroundWord = "EXCLUDING";  // set by the input echo
  char ruralUrbanSwitch = ' ';
  bool useUrbanMixing = false;
  int tier = 0;
  char modeChar = ' ';
  int optionsLine = 0, pollutantLine = 0;  // lines of records 4 and 6, for the voice
  Pollutant pollutant = Pollutant::CO;
  float molecularWeight = 28;
  float outputFactor = 1;
  std::array<Receptor, kMaxReceptors + 1> receptors{};

  // Link section
  std::string runTitle;  // 60 characters
  int linkCount = 0;
  int weekdayOfDayOne = 0;
  std::array<int, 8> weekdayPatterns{};  // [1] Monday .. [7] Sunday
  int patternCount = 0;
  std::array<Link, kMaxLinks + 1> links{};
  std::array<LinkHour, kMaxLinks + 1> linkHours{};
  // Hour header of the link data last read
  int linkHeaderYear = 0, linkHeaderWeekday = 0, linkHeaderHour = 0;
  float BKG = 0;
  bool linkDateChecked = false;
  LinkWeekCache linkWeek;
};

// Everything a run knows, from start-up to the end. Created once, with every
// table sized by the limits; tables are indexed from 1. The main input's
// records are its first part: state.ATIM, state.links, ...
struct RunState : MainInputRecords {
  FileSet files;

  // Met data and dispersion
  MetHour met;
  MetState metState;
  DispersionCoefficients dispersion;

  // The hour's concentration of every link at every receptor.
  std::vector<float> linkConcentration;  // see concentrationAt
  float& concentrationAt(int link, int receptor) {
    return linkConcentration[static_cast<size_t>(link) * (kMaxReceptors + 1) + receptor];
  }
  float concentrationAt(int link, int receptor) const {
    return linkConcentration[static_cast<size_t>(link) * (kMaxReceptors + 1) + receptor];
  }

  LoopState loop;
  // Watches the hour loop: tests and the bench; none in a run of the program.
  HourLoopObserver* observer = nullptr;
  // Starts the hour loop's worker threads (tests put in one the system refuses).
  ThreadStarter startWorker = startThread;
  StatisticsState stats;
  ReportState report;
  // Gives the clock readings of the page headers (SOURCE_DATE_EPOCH and tests
  // put in a fixed time).
  ClockSource readClock = systemClockReading;

  RunState();
};
