#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "format/free_format_reader.h"

struct RunStop;

// The program's human voice: standard error. The records (standard output
// and the eight files) never go here, and nothing said here changes them or
// the exit status.
//
//   Stops:     "tarnwick: PLACE: reason", one line for every stop, written
//              by the driver's top-level catch (`stop`). PLACE is "FILE:LINE"
//              or "FILE" where known; without it the line is
//              "tarnwick: reason".
//   Warnings:  "tarnwick: warning: PLACE: text", for input that is legal but
//              almost surely a slip. `warn` keeps the first occurrence of each
//              kind in each file; later ones only count. `writeWarnings`
//              writes them, in the order they first occurred, each with the
//              count of further occurrences and the first few of their lines
//              ("(3 more like it: lines 9, 12, 15)"), at the end of the run or
//              before a stop's line.
//   Notes:     "tarnwick: text", for news that is neither (`note`).
//   Progress:  one self-overwriting line while the hours are computed, only
//              when standard error is a terminal (`terminal`); erased before
//              any other line reaches the terminal and redrawn at the next
//              hour; cleared at the end. Each pass is measured on its own:
//              the second pass computes only the hours of the highest
//              averages' windows, so the first pass's pace says nothing of it.
//
// With `-C DIR`, `folder` is DIR: the places of stops and warnings name
// their files with it (a batch of decks says which deck spoke).
//
// `quiet` (--quiet) silences warnings, notes and progress; stop lines stay.
class Voice {
 public:
  std::ostream* stream = nullptr;  // standard error; null: the run is silent
  bool quiet = false;
  bool terminal = false;  // standard error is a terminal: show progress
  std::string folder;     // the -C folder, ending in '/'; empty without -C
  // Least time between two progress lines (tests set 0 to draw every hour).
  std::chrono::steady_clock::duration progressInterval = std::chrono::milliseconds(250);

  // The stop's line, after the warnings held so far.
  void stop(const RunStop& stop);
  void note(const std::string& text);

  // Keeps a warning of `kind` in `file` (empty: none) at `line` (0: none),
  // or counts it when that kind was already met in that file.
  void warn(const std::string& kind, const std::string& file, int line, const std::string& text);
  // Counts one more of a kind already met and returns true; false when it
  // is new (the caller then words it with `warn`). Spares building the text
  // of a warning that recurs every hour.
  bool counted(const std::string& kind, const std::string& file = "");
  void writeWarnings();

  // Progress of the hour loop: pass P of N, the day and hour being computed,
  // and the hours this pass has computed of all it computes.
  void progress(int pass, int passes, int day, int hour, long long done, long long total);
  // Removes the progress line from the terminal; it is drawn again at the
  // next hour. Called before any other line is written to the terminal.
  void clearProgress();
  // The hour loop is over: the line goes for good.
  void endProgress();
  bool showsProgress() const { return terminal && !quiet && stream != nullptr; }

 private:
  struct Warning {
    std::string place, text;
    long long further = 0;
    std::vector<int> furtherLines;  // the first few lines of the further ones
  };
  std::map<std::string, std::size_t> warningIndex_;  // kind + file -> warnings_
  std::vector<Warning> warnings_;
  std::size_t warningsWritten_ = 0;

  bool progressShown_ = false;
  bool progressStarted_ = false;
  int progressPass_ = 0;
  std::chrono::steady_clock::time_point progressStart_, progressDrawn_;

  void line(const std::string& text);
  std::string inFolder(const std::string& place) const;
};

// Standard output when it is the same terminal as standard error: every
// write first takes the progress line off the screen, so that a console
// line never lands in the middle of it. Unbuffered; forwards to `target`.
class ProgressAwareBuffer : public std::streambuf {
 public:
  ProgressAwareBuffer(std::streambuf* target, Voice& voice) : target_(target), voice_(&voice) {}

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  std::streambuf* target_;
  Voice* voice_;
};

// A stop as its standard-error line says it, without the program's name:
// "PLACE: reason in plain words".
std::string stopText(const RunStop& stop);

// Makes `reader` warn through `voice` of a number left unread at the end of
// a record (each line once, however often the file is read).
void warnOfUnreadNumbers(Voice& voice, FreeFormatReader& reader);
