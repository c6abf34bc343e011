#include "driver/run_driver.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "core/file_identity.h"
#include "core/file_lock.h"
#include "core/messages.h"
#include "core/run_state.h"
#include "core/run_stop.h"
#include "dispersion/dispersion_setup.h"
#include "driver/command_line.h"
#include "driver/deck_check.h"
#include "driver/hour_loop.h"
#include "format/format_error.h"
#include "input/control_file.h"
#include "input/main_input_reader.h"
#include "input/met_reader.h"
#include "links/link_geometry.h"
#include "links/link_section_reader.h"
#include "report/calm_frequency_page.h"
#include "report/input_echo.h"
#include "report/link_contribution_tables.h"
#include "report/output_section.h"
#include "report/time_series.h"
#include "stats/link_contributions.h"
#include "summary/summary_file.h"

namespace {

constexpr const char* kControlFileName = "tarnk.ctl";

// "cannot open the met data file road.met: No such file or directory": the
// file's part in the run, its name and the system's reason.
std::string cannotOpen(const char* role, const std::string& name, int error) {
  return std::string("cannot open the ") + role + " " + name + ": " + std::strerror(error);
}

// The control file is missing: the five-line block goes to the console only,
// since no message file is open yet.
[[noreturn]] void stopWithoutControlFile(FileSet& files, int error) {
  writeFreeLine(files.console, {"Error opening the control file TARNK.CTL."});
  writeFreeLine(files.console, {"TARNK.CTL replaces listing the filenames "});
  writeFreeLine(files.console, {"on a Command Line."});
  writeFreeLine(files.console, {"See the source code listing for its structure."});
  writeFreeLine(files.console, {"under: EXECUTION Procedures."});
  stopRun("Error opening the control file TARNK.CTL.", "", cannotOpen("control file", kControlFileName, error));
}

// The stream, kept open by the file set; or null, with the system's reason
// for the refusal in `error`.
template <typename Stream>
Stream* openOwned(FileSet& files, const std::string& name, std::ios_base::openmode mode, int& error) {
  errno = 0;
  auto stream = std::make_unique<Stream>(name, mode);
  if (!stream->is_open()) {
    error = errno != 0 ? errno : EIO;
    return nullptr;
  }
  Stream* raw = stream.get();
  files.owned.push_back(std::move(stream));
  return raw;
}

[[noreturn]] void stopOpening(FileSet& files, const char* failure, bool consoleOnly, const std::string& said) {
  if (consoleOnly) {
    writeFreeLine(files.console, {failure});
  } else {
    writeMessageLine(files, {failure});
  }
  stopRun(failure, "", said);
}

// Takes the lock without waiting and keeps it for the rest of the run;
// false when another process holds it. On a file system that keeps no
// locks (ENOLCK) the run warns that nothing stops `unguarded` and goes on.
bool holdLock(FileSet& files, HeldLock lock, bool shared, const std::string& file, const std::string& unguarded) {
  const LockOutcome outcome = lockWithoutWaiting(lock, shared);
  if (outcome == LockOutcome::kBusy) return false;
  if (outcome == LockOutcome::kNotSupported)
    files.voice.warn("lock", file, 0,
                     "the file system keeps no locks here: nothing stops " + unguarded + " at the same time");
  files.locks.push_back(std::move(lock));
  return true;
}

// Claims the written file before its stream empties it: the file is
// opened without truncation and locked, so that a run of another deck
// naming the same file stops here instead of emptying a file that run is
// still writing. Character devices take no lock. A name that cannot be
// opened is left to the stream's open, which says why.
void claimWrittenFile(FileSet& files, FileRole role, const char* failure, bool consoleOnly) {
  const std::string& name = files.name(role);
  HeldLock lock = openForLock(name, true);
  if (lock.descriptor() < 0) return;
  if (!holdLock(files, std::move(lock), false, name, "another run from writing this file"))
    stopOpening(files, failure, consoleOnly,
                std::string("another run is writing the ") + roleText(role) + " " + name +
                    " (two decks name the same file): nothing more was written");
}

// Opens an output of the control file, which the run creates or
// replaces; a failure stops the run with its message, to the console only
// or to the message file and the console.
OutputFile openOutput(FileSet& files, FileRole role, const char* failure, bool consoleOnly) {
  const std::string& name = files.name(role);
  claimWrittenFile(files, role, failure, consoleOnly);
  int error = 0;
  std::ofstream* stream =
      openOwned<std::ofstream>(files, name, std::ios::out | std::ios::trunc | std::ios::binary, error);
  if (!stream) stopOpening(files, failure, consoleOnly, cannotOpen(roleText(role), name, error));
  return OutputFile{stream, name};
}

FreeFormatReader openInput(FileSet& files, FileRole role, const char* failure) {
  const std::string& name = files.name(role);
  int error = 0;
  std::ifstream* stream = openOwned<std::ifstream>(files, name, std::ios::in | std::ios::binary, error);
  if (!stream) {
    writeMessageLine(files, {failure});
    stopRun(failure, "", cannotOpen(roleText(role), name, error));
  }
  FreeFormatReader reader = files.reader(*stream, name);
  warnOfUnreadNumbers(files.voice, reader);
  return reader;
}

void openWorkFile(FileSet& files, FileRole role, const char* failure, OutputFile& out, FreeFormatReader& in) {
  const std::string& name = files.name(role);
  claimWrittenFile(files, role, failure, false);
  int error = 0;
  std::fstream* stream = openOwned<std::fstream>(
      files, name, std::ios::in | std::ios::out | std::ios::trunc | std::ios::binary, error);
  if (!stream) {
    writeMessageLine(files, {failure});
    stopRun(failure, "", cannotOpen(roleText(role), name, error));
  }
  out = OutputFile{stream, name};
  in = files.reader(*stream, name);
}

void openFileSet(FileSet& files) {
  files.messageFile = openOutput(files, FileRole::Message, "Error opening the message file.", true);
  files.messageFile.flushEachLine = true;
  files.mainInput = openInput(files, FileRole::MainInput, "Error opening the input file.");
  files.metData = openInput(files, FileRole::MetData, "Error opening the meteorological datafile.");
  files.metStamp = stampFile(files.name(FileRole::MetData));  // checked again before the second pass
  openWorkFile(files, FileRole::Intermediate1, "Error opening the first intermediate file.", files.intermediate1Out,
               files.intermediate1);
  openWorkFile(files, FileRole::Intermediate2, "Error opening the second imtermediate file.", files.intermediate2Out,
               files.intermediate2);
  files.report = openOutput(files, FileRole::Report, "Error opening the output file.", false);
  files.linkFile = openOutput(files, FileRole::LinkFile, "Error opening the detailed link file.", false);
  files.csvFile = openOutput(files, FileRole::HourlyCsv, "Error opening the hourly CSV POS file (Quarn).", true);
}

// Accepts every character and keeps none: a written file of a check.
class DiscardBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

class DiscardStream : public std::ostream {
 public:
  DiscardStream() : std::ostream(&buffer_) {}

 private:
  DiscardBuffer buffer_;
};

OutputFile discardedOutput(FileSet& files, const std::string& name) {
  auto stream = std::make_unique<DiscardStream>();
  OutputFile out{stream.get(), name};
  files.owned.push_back(std::move(stream));
  return out;
}

// The text of a check's work file. Memory that cannot be had for it is
// what it is, std::bad_alloc, and the check ends as a run out of memory
// does: a check writes no file, so it must never say it could not write one.
class MemoryWorkBuffer : public std::stringbuf {
 public:
  explicit MemoryWorkBuffer(std::size_t limit)
      : std::stringbuf(std::ios::in | std::ios::out | std::ios::binary), limit_(limit) {}

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof()) && static_cast<std::size_t>(pptr() - pbase()) >= limit_)
      throw std::bad_alloc();
    const int_type result = std::stringbuf::overflow(c);
    if (traits_type::eq_int_type(result, traits_type::eof()) && !traits_type::eq_int_type(c, traits_type::eof()))
      throw std::bad_alloc();  // the string could not grow
    return result;
  }

 private:
  std::size_t limit_;
};

class MemoryWorkStream : public std::iostream {
 public:
  explicit MemoryWorkStream(std::size_t limit) : std::iostream(nullptr), buffer_(limit) {
    rdbuf(&buffer_);
    exceptions(std::ios::badbit);  // the buffer's bad_alloc reaches the caller
  }

 private:
  MemoryWorkBuffer buffer_;
};

// A work file of a check lives in memory, written and read back as in a run.
void bindWorkFileInMemory(FileSet& files, const std::string& name, OutputFile& out, FreeFormatReader& in) {
  auto stream = std::make_unique<MemoryWorkStream>(files.memoryWorkFileLimit);
  out = OutputFile{stream.get(), name};
  in = files.reader(*stream, name);
  files.owned.push_back(std::move(stream));
}

// The file set of a check: the two inputs opened as a run opens them; the
// six written files neither created nor touched.
void bindFileSetForCheck(FileSet& files) {
  files.messageFile = discardedOutput(files, files.name(FileRole::Message));
  files.mainInput = openInput(files, FileRole::MainInput, "Error opening the input file.");
  files.metData = openInput(files, FileRole::MetData, "Error opening the meteorological datafile.");
  bindWorkFileInMemory(files, files.name(FileRole::Intermediate1), files.intermediate1Out, files.intermediate1);
  bindWorkFileInMemory(files, files.name(FileRole::Intermediate2), files.intermediate2Out, files.intermediate2);
  files.report = discardedOutput(files, files.name(FileRole::Report));
  files.linkFile = discardedOutput(files, files.name(FileRole::LinkFile));
  files.csvFile = discardedOutput(files, files.name(FileRole::HourlyCsv));
}

// Before any other file is opened, the run takes the control file's lock,
// exclusive for a run and shared for a check: a second run of the same
// folder (a folder named twice in a batch list, a rerun started while the
// first still runs) stops at once instead of emptying the files the first
// is writing. The lock is the system's, on the control file opened for
// reading: it leaves no file behind and goes when the process ends, however
// it ends.
void lockControlFile(FileSet& files, RunMode mode) {
  errno = 0;
  HeldLock lock = openForLock(kControlFileName, false);
  if (lock.descriptor() < 0) stopWithoutControlFile(files, errno != 0 ? errno : EIO);
  if (!holdLock(files, std::move(lock), mode == RunMode::kCheck, kControlFileName,
                "a second run of this folder")) {
    const char* reason = "Another run is using this control file: nothing was written.";
    writeFreeLine(files.console, {reason});
    stopRun(reason, kControlFileName,
            "another run is using this control file; wait until it ends, or give this run a folder of its own");
  }
}

// The summary file is one of the run's written files: locked as they are,
// and a stale one from an earlier run emptied only once the checks before
// have passed (a run that stops removes it, so that none is left).
void claimSummaryFile(FileSet& files) {
  const std::string& name = files.summaryName;
  if (name.empty()) return;
  HeldLock lock = openForLock(name, true);
  const int descriptor = lock.descriptor();
  if (descriptor < 0) {  // the summary's own write says why
    removeStaleSummary(files);
    return;
  }
  struct stat file {};
  const bool plain = fstat(descriptor, &file) == 0 && S_ISREG(file.st_mode);
  if (!holdLock(files, std::move(lock), false, name, "another run from writing this file")) {
    const std::string reason = "Another run is writing the summary file " + name + ": nothing was written.";
    writeFreeLine(files.console, {reason});
    stopRun(reason, "", "another run is writing the summary file " + name + " (two runs name the same file)");
  }
  if (plain && ftruncate(descriptor, 0) == 0) files.summaryCreated = true;
}

void readFileNames(FileSet& files, RunMode mode) {
  lockControlFile(files, mode);
  errno = 0;
  std::ifstream control(kControlFileName, std::ios::in | std::ios::binary);
  if (!control.is_open()) stopWithoutControlFile(files, errno != 0 ? errno : EIO);
  files.names = readControlFile(control, files.console, &files.voice);
  // Before anything is opened: a written file that is also an input (or
  // another written file) would be emptied when it is opened.
  if (const auto shared = findSharedFile(files.names, kControlFileName, files.summaryName)) {
    writeFreeLine(files.console, {*shared});
    stopRun(*shared, kControlFileName, "");
  }
  claimSummaryFile(files);
}

// The phases a run and a check share: input, link geometry and input echo.
// Returns false when the main input file ends before record 1 is complete.
bool readAndEchoInput(RunState& state) {
  if (!readRunInput(state)) return false;
  writeProgressPair(state.files, "FINISHED READING CONTROL FILE INPUT");
  computeLinkGeometry(state);
  writeInputEcho(state);
  return true;
}

void runPhases(RunState& state) {
  FileSet& files = state.files;
  if (readAndEchoInput(state)) {
    writeProgressPair(files, "ENTERING MAIN PROCESSING LOOP");
    writeTimeSeriesHeading(state);
    rewindIntermediate(files.intermediate2Out, files.intermediate2);
    runHourLoop(state);
    writeOutputSection(state);
    if (state.linkContributionOption == 1) {
      divideContributions(state);
      writeLinkContributionTables(state);
    }
    writeCalmFrequencyPage(state);
    if (!files.summaryName.empty()) writeSummaryFile(state, std::string("tarnwick ") + kProgramVersion);
  }
}

// A check reads the hourly inputs of the run period in place of the hour
// loop and ends with its summary.
void checkPhases(RunState& state) {
  FileSet& files = state.files;
  HourlyInputScan scan;
  const bool inputRead = readAndEchoInput(state);
  if (inputRead) {
    rewindIntermediate(files.intermediate2Out, files.intermediate2);
    scan = scanHourlyInputs(state);
  }
  writeCheckSummary(state, inputRead, scan);
}

// Every written file, flushed; a file that could not be written is a stop.
void flushWrittenFiles(FileSet& files) {
  for (OutputFile* out : files.writtenFiles()) {
    if (!out->isOpen()) continue;
    out->stream->flush();
    if (!*out->stream) {
      out->stream = nullptr;  // nothing more is written to a failed file
      std::string message = "Error writing the file " + out->name + ".";
      writeMessageLine(files, {message});
      stopRun(message, "", "cannot write the file " + out->name);
    }
  }
}

void writeClosingLines(FileSet& files) {
  // A write that failed earlier (held in a buffer until now) must stop the
  // run before any file says it ended normally.
  flushWrittenFiles(files);
  writeBlankLine(files.report);
  writeFreeLine(files.report, {"    Program terminated normally"});
  writeBlankLine(files.report);
  writeBlankLine(files.messageFile);
  writeFreeLine(files.messageFile, {"Program terminated normally"});
  flushWrittenFiles(files);
  writeBlankLine(files.console);
  writeFreeLine(files.console, {"Program terminated normally"});
}

// After a stop every written file is flushed. A file that could not be
// written in full is named in the message file, and on the console unless
// that failure is the stop itself and already announced there.
void closeAfterStop(FileSet& files, const RunStop& stop) {
  std::vector<std::string> failed;
  for (OutputFile* out : files.writtenFiles()) {
    if (!out->isOpen()) continue;
    out->stream->flush();
    if (out->stream->fail()) {
      failed.push_back(out->name);
      out->stream = nullptr;
    }
  }
  for (const std::string& name : failed) {
    const std::string message = "Error writing the file " + name + ".";
    writeFreeLine(files.messageFile, {message});
    if (message != stop.reason || !stop.onConsole) writeFreeLine(files.console, {message});
  }
  if (files.messageFile.isOpen()) files.messageFile.stream->flush();
  if (files.console.isOpen()) files.console.stream->flush();
}

// Ends the run after a stop: the stop said on standard error, every file
// flushed, a file that could not be written named, every file closed.
int endAfterStop(FileSet& files, std::ostream& console, const RunStop& stop) {
  try {
    files.voice.stop(stop);
  } catch (...) {  // standard error refused: the records and the status still say it
  }
  try {
    closeAfterStop(files, stop);
    removeSummaryAfterStop(files);
  } catch (...) {
  }
  console.flush();
  files.owned.clear();
  return 1;
}

// An exception that is not a stop of the run (memory refused, a system
// error, a fault of the program itself) is written as one line to the
// message file, when open, and the console; then the run ends as after a
// stop. Called inside the handler; nothing may escape it.
RunStop stopForInternalError(FileSet& files) {
  RunStop stop;
  try {
    stop.reason = internalErrorLine();
  } catch (...) {  // not even memory for the line: the status alone says it
    return stop;
  }
  for (OutputFile* out : {&files.messageFile, &files.console}) {
    try {
      writeFreeLine(*out, {stop.reason});
    } catch (...) {  // a failed message file is named after the stop
    }
  }
  return stop;
}

}  // namespace

std::string internalErrorLine() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return "Internal error: out of memory (std::bad_alloc).";
  } catch (const std::exception& fault) {
    std::string line = std::string("Internal error: ") + fault.what();
    if (line.back() != '.') line += '.';
    return line;
  } catch (...) {
    return "Internal error: an exception of unknown kind.";
  }
}

bool readRunInput(RunState& state) {
  FileSet& files = state.files;
  writeProgressPair(files, "READING INPUT FROM THE MAIN CONTROL FILE");
  if (!readSiteRecord(state)) return false;
  withStopPlace(files.mainInput, [&] {
    setupDispersion(state);
    readRunPeriod(state);
    writeProgressPair(files, "READING DATA FROM THE MET FILE");
    readStationRecord(state);
    checkMetHeader(state);
    readOptionsRecord(state);
    writeProgressPair(files, "READING RECEPTOR LOCATIONS FROM THE CONTROL FILE");
    readReceptors(state);
    readPollutantLine(state);
  });
  writeProgressPair(files, "READING LINK (ETS) DATA FROM THE MAIN INPUT FILE");
  readLinkSection(state, state.startYear, state.startYear4);
  return true;
}

int runTarnwick(RunState& state, std::ostream& console, RunMode mode) {
  FileSet& files = state.files;
  files.console = OutputFile{&console, "console", "\n"};
  files.console.flushEachLine = true;
  try {
    state.report.clock.startup = state.readClock();
    readFileNames(files, mode);
    if (mode == RunMode::kCheck) {
      bindFileSetForCheck(files);
      checkPhases(state);
      files.voice.writeWarnings();
    } else {
      openFileSet(files);
      runPhases(state);
      files.voice.writeWarnings();
      writeClosingLines(files);
    }
    console.flush();
    files.owned.clear();  // closes every file
    return 0;
  } catch (const RunStop& stop) {
    return endAfterStop(files, console, stop);
  } catch (const FormatError& error) {
    return endAfterStop(files, console, RunStop{error.reason, error.announced, error.place, error.said});
  } catch (...) {
    return endAfterStop(files, console, stopForInternalError(files));
  }
}
