#pragma once

// One reading of the run's clock (core/clock.h); the year is held as two digits.
struct ClockReading {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  bool operator==(const ClockReading&) const = default;
};

struct ReportClock {
  ClockReading startup;
  ClockReading outputSection;
  bool outputSectionStarted = false;  // headers use the output-section reading from then on
};

struct ReportState {
  ReportClock clock;
  int pageNumber = 0;
  int linesOnPage = 0;
  bool firstHeaderWritten = false;
  // Detailed link file
  int linkPageNumber = 0;
  int linkLinesOnPage = 60;
  bool linkPagesWanted = false;
  int linkHoursWritten = 0;
};
