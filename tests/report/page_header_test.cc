/*
 * Checks page headers character by character: leading blanks, field widths, page numbers and the
 * clock reading used. The fixture puts fixed titles and two clock readings in the run state, then
 * each test sets the counters or flags it needs, calls a header writer and compares the captured
 * text. Counters and flags stay in the state, so a second call carries on from the first; the
 * captured text is emptied where only the later header matters. The last two tests check how the
 * clock readings themselves are taken.
 */
#include "report/page_header.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "core/clock.h"
#include "test_run.h"
#include "test_text.h"

namespace {

std::string blanks(int n) { return std::string(n, ' '); }

const std::string kJob = "INTERSECTION OF MAIN ST AND 5TH AVE, AM PEAK, 2010 TRAFFIC.";  // 59 characters
const std::string kRun = "RUN 1";

class PageHeader : public ::testing::Test {
 protected:
  TestRun run;
  // Page counters, flags and clock readings, not to be confused with `run.report`, the captured
  // text. It refers into `run`, so `run` has to be declared before it.
  ReportState& report = run.state.report;

  void SetUp() override {
    run.state.jobTitle = kJob + "X";  // exactly 60 characters
    run.state.runTitle = kRun;
    // Order is year, month, day, hour, minute, second. Both readings share one date and differ in
    // time, so the TIME line shows which of them a header used.
    report.clock.startup = ClockReading{10, 1, 5, 9, 3, 7};
    report.clock.outputSection = ClockReading{10, 1, 5, 11, 42, 30};
  }
};

TEST_F(PageHeader, FirstHeaderOfTheReport) {
  writePageHeader(run.state);
  EXPECT_EQ(report.pageNumber, 1);
  // Both titles sit in fields of 60: the job title fills its field exactly, and the 5 characters
  // of the run title are followed by 55 blanks.
  std::vector<std::string> expected = {
      blanks(59) + "TARNWICK (Dated: 04244)",
      "",
      blanks(5) + "DATE :  1/ 5/10" + blanks(97) + "PAGE:  1",
      blanks(5) + "TIME :  9: 3: 7",
      "",
      blanks(5) + "JOB: " + kJob + "X" + blanks(10) + "RUN: " + kRun + blanks(55),
  };
  EXPECT_EQ(lineTexts(run.report.str()), expected);
}

TEST_F(PageHeader, LaterHeadersBeginWithAFormFeedAndCountOn) {
  writePageHeader(run.state);
  run.report.str("");
  writePageHeader(run.state);
  std::vector<std::string> lines = lineTexts(run.report.str());
  ASSERT_EQ(lines.size(), 6u);
  // The form feed replaces one blank, 1 + 58 against 59 on the first page, so the text keeps its
  // position in the line.
  EXPECT_EQ(lines[0], std::string("\f") + blanks(58) + "TARNWICK (Dated: 04244)");
  EXPECT_EQ(lines[2].substr(lines[2].size() - 8), "PAGE:  2");
}

TEST_F(PageHeader, OutputSectionHeadersCarryTheOutputSectionReading) {
  writePageHeader(run.state);
  report.clock.outputSectionStarted = true;
  run.report.str("");
  writePageHeader(run.state);
  EXPECT_EQ(lineTexts(run.report.str())[3], blanks(5) + "TIME : 11:42:30");
}

TEST_F(PageHeader, PageOneHundredInBothFamilies) {
  report.pageNumber = 99;
  report.firstHeaderWritten = true;
  writePageHeader(run.state);
  EXPECT_EQ(lineTexts(run.report.str())[2], blanks(5) + "DATE :  1/ 5/10" + blanks(97) + "PAGE:100");

  // The call above raised the counter to 100, so it goes back to 99 for the short header to reach
  // 100 as well. Its page field has two places against three in the long header, so 100 prints as
  // asterisks while the counter still holds the true number.
  report.pageNumber = 99;
  report.clock.outputSectionStarted = true;
  run.report.str("");
  writeShortPageHeader(run.state);
  EXPECT_EQ(report.pageNumber, 100);
  EXPECT_EQ(lineTexts(run.report.str())[2], blanks(7) + "DATE :  1/ 5/10" + blanks(100) + "PAGE:**");
}

TEST_F(PageHeader, ShortHeaderCutsTitlesToForty) {
  report.firstHeaderWritten = true;
  report.clock.outputSectionStarted = true;
  writeShortPageHeader(run.state);
  // Both title fields shrink to 40 here: the job title loses its last 20 characters, and the run
  // title gets 5 + 35.
  std::vector<std::string> expected = {
      std::string("\f") + blanks(46) + "TARNWICK (Dated: 04244)",
      "",
      blanks(7) + "DATE :  1/ 5/10" + blanks(100) + "PAGE: 1",
      blanks(7) + "TIME : 11:42:30",
      "",
      blanks(7) + "JOB: " + kJob.substr(0, 40) + blanks(13) + "RUN: " + kRun + blanks(35),
  };
  EXPECT_EQ(lineTexts(run.report.str()), expected);
}

TEST_F(PageHeader, LinkDataVariantWritesTheLinkFileWithItsOwnPages) {
  report.pageNumber = 7;
  report.clock.outputSectionStarted = true;  // link pages keep the start-up reading
  writePageHeader(run.state, HeaderVariant::LinkData);
  writePageHeader(run.state, HeaderVariant::LinkData);
  // Link pages have a counter of their own and leave the report's counter, its first-header flag
  // and its text untouched.
  EXPECT_EQ(report.pageNumber, 7);
  EXPECT_EQ(report.linkPageNumber, 2);
  EXPECT_FALSE(report.firstHeaderWritten);
  EXPECT_EQ(run.report.str(), "");

  std::vector<std::string> lines = lineTexts(run.linkFile.str());
  ASSERT_EQ(lines.size(), 12u);
  // Even the first link page starts with a form feed, unlike the first report page.
  EXPECT_EQ(lines[0], std::string("\f") + blanks(58) + "TARNWICK (Dated: 04244)");
  EXPECT_EQ(lines[2], blanks(5) + "DATE :  1/ 5/10" + blanks(97) + "PAGE:  1");
  EXPECT_EQ(lines[3], blanks(5) + "TIME :  9: 3: 7" + blanks(40) + "LINK DATA VARIABLES");
  // Six lines make a page, so index 6 opens the second one.
  EXPECT_EQ(lines[6][0], '\f');
  EXPECT_EQ(lines[8].substr(lines[8].size() - 8), "PAGE:  2");
}

TEST(ReportClock, SystemReadingIsTheLocalDateAndTimeWithATwoDigitYear) {
  // The reading must be the local time of a second between the two looks at
  // the system clock around it (they differ when a second ends in between).
  // The looks take the clock the reading takes: std::time may use a coarser
  // clock that lags it by a few milliseconds, just past a second's end.
  auto local = [](std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    // `tm_year` counts from 1900 and `tm_mon` from 0: a `tm_year` of 110 gives 2010 and then 10.
    return ClockReading{(tm.tm_year + 1900) % 100, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
  };
  const auto look = [] { return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()); };
  const std::time_t before = look();
  const ClockReading now = systemClockReading();
  const std::time_t after = look();
  bool found = false;
  for (std::time_t t = before; t <= after; ++t) found = found || now == local(t);
  EXPECT_TRUE(found) << now.year << "/" << now.month << "/" << now.day << " " << now.hour << ":" << now.minute
                     << ":" << now.second;
}

TEST(ReportClock, EndOfPassTakesOnlyTheTimeAndTheOutputSectionTheWholeReading) {
  TestRun run;
  ReportClock& clock = run.state.report.clock;
  run.state.readClock = fixedClock(ClockReading{11, 12, 13, 14, 15, 16});
  clock.startup = ClockReading{10, 1, 5, 9, 3, 7};
  rereadStartupTime(run.state);
  // The parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(clock.startup, (ClockReading{10, 1, 5, 14, 15, 16}));
  EXPECT_FALSE(clock.outputSectionStarted);

  startOutputSectionClock(run.state);
  EXPECT_TRUE(clock.outputSectionStarted);
  EXPECT_EQ(clock.outputSection, (ClockReading{11, 12, 13, 14, 15, 16}));
  EXPECT_EQ(clock.startup, (ClockReading{10, 1, 5, 14, 15, 16}));
}

}  // namespace
