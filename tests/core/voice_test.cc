#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>

#include "core/run_stop.h"
#include "core/voice.h"

namespace {

struct Heard {
  std::ostringstream err;
  Voice voice;
  Heard() { voice.stream = &err; }
};

// Each kind is said once per file, at its first place, in the order the
// kinds were first met, with the count of the others; a stop's line comes
// after the warnings held so far.
TEST(Voice, WarnsOncePerKindAndFileWithACountThenStops) {
  Heard h;
  h.voice.warn("unread", "main.inp", 7, "first");
  h.voice.warn("negative", "main.inp", 9, "other kind");
  h.voice.warn("unread", "main.inp", 12, "second");
  h.voice.warn("unread", "met.dat", 1, "other file");
  EXPECT_TRUE(h.voice.counted("unread", "main.inp"));
  EXPECT_FALSE(h.voice.counted("year", "met.dat"));
  h.voice.warn("receptor 3", "", 0, "no file");
  EXPECT_EQ(h.err.str(), "") << "warnings wait for the end of the run";
  h.voice.stop(RunStop{"  Error opening the input file.", true, "", ""});
  h.voice.stop(RunStop{"Input error", true, "main.inp:4", "expected a real"});
  EXPECT_EQ(h.err.str(),
            "tarnwick: warning: main.inp:7: first (2 more like it: line 12, ...)\n"
            "tarnwick: warning: main.inp:9: other kind\n"
            "tarnwick: warning: met.dat:1: other file\n"
            "tarnwick: warning: no file\n"
            "tarnwick: Error opening the input file\n"
            "tarnwick: main.inp:4: expected a real\n");
}

// The further places of a kind are named up to three; with -C every file
// is named from the folder (an absolute name stays as it is).
TEST(Voice, NamesTheFurtherPlacesAndTheFolder) {
  Heard h;
  h.voice.folder = "sites/a/";
  for (int line : {5, 9, 12, 15, 20}) h.voice.warn("unread", "main.inp", line, "unread");
  h.voice.warn("year", "met.dat", 3, "year");
  h.voice.warn("year", "met.dat", 4, "year");
  h.voice.warn("year", "/data/met.dat", 8, "elsewhere");
  h.voice.stop(RunStop{"Input error", true, "main.inp:4", "expected a real"});
  EXPECT_EQ(h.err.str(),
            "tarnwick: warning: sites/a/main.inp:5: unread (4 more like it: lines 9, 12, 15, ...)\n"
            "tarnwick: warning: sites/a/met.dat:3: year (1 more like it: line 4)\n"
            "tarnwick: warning: /data/met.dat:8: elsewhere\n"
            "tarnwick: sites/a/main.inp:4: expected a real\n");
}

TEST(Voice, QuietKeepsOnlyTheStop) {
  Heard h;
  h.voice.quiet = true;
  h.voice.terminal = true;
  h.voice.warn("unread", "main.inp", 7, "first");
  h.voice.note("a note");
  h.voice.progress(1, 1, 2, 3, 0, 24);
  h.voice.stop(RunStop{"reason.", true, "", ""});
  EXPECT_EQ(h.err.str(), "tarnwick: reason\n");
}

// The progress line is drawn at once, then no more often than the interval
// allows; taken off before any other line and redrawn at the next hour
// whatever the interval; gone at the end.
TEST(Voice, ProgressLineStepsAsideForOtherLines) {
  Heard h;
  h.voice.terminal = true;
  h.voice.progressInterval = std::chrono::hours(1);
  h.voice.progress(1, 2, 32, 1, 0, 48);
  h.voice.progress(1, 2, 32, 2, 1, 48);  // within the interval: not drawn
  const std::string erase = "\r\033[K";
  EXPECT_EQ(h.err.str(), erase + "tarnwick: pass 1 of 2, Julian day 32, hour 1: 0%");
  h.err.str("");
  h.voice.note("a note");
  h.voice.progress(2, 2, 32, 5, 7, 12);  // the second pass counts only the hours it computes
  h.voice.endProgress();
  h.voice.endProgress();
  EXPECT_EQ(h.err.str(), erase + "tarnwick: a note\n" + erase + "tarnwick: pass 2 of 2, Julian day 32, hour 5: 58%" +
                             erase);

  Heard file;  // not a terminal: no progress
  file.voice.progress(1, 1, 1, 1, 0, 24);
  file.voice.endProgress();
  EXPECT_EQ(file.err.str(), "");
}

// Each pass is timed on its own: the time left is that of the pass, said so
// while another pass follows, and a new pass starts its clock again.
TEST(Voice, TimeLeftIsThePassOwn) {
  Heard h;
  h.voice.terminal = true;
  h.voice.progressInterval = std::chrono::milliseconds(0);
  h.voice.progress(1, 2, 1, 1, 0, 10);
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  h.voice.progress(1, 2, 1, 6, 5, 10);
  h.voice.progress(2, 2, 1, 1, 1, 4);
  const std::string erase = "\r\033[K";
  EXPECT_EQ(h.err.str(), erase + "tarnwick: pass 1 of 2, Julian day 1, hour 1: 0%" + erase +
                             "tarnwick: pass 1 of 2, Julian day 1, hour 6: 50%, about 1 s left in this pass" + erase +
                             "tarnwick: pass 2 of 2, Julian day 1, hour 1: 25%");
}

// Standard output on the same terminal: its text erases the progress line
// first and reaches its own stream unchanged.
TEST(Voice, OutputOnTheSameTerminalErasesTheProgressLine) {
  Heard h;
  h.voice.terminal = true;
  std::ostringstream screen;
  ProgressAwareBuffer buffer(screen.rdbuf(), h.voice);
  std::ostream out(&buffer);
  h.voice.progress(1, 1, 1, 1, 0, 24);
  out << " READ IN: x" << '\n' << std::flush;
  out << "y";
  EXPECT_EQ(screen.str(), " READ IN: x\ny");
  EXPECT_EQ(h.err.str(), "\r\033[Ktarnwick: pass 1 of 1, Julian day 1, hour 1: 0%\r\033[K");
}

}  // namespace
