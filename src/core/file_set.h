#pragma once

#include <array>
#include <cstddef>
#include <ios>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/file_identity.h"
#include "core/file_lock.h"
#include "core/file_roles.h"
#include "core/voice.h"
#include "format/free_format_reader.h"
#include "format/output_file.h"

// The eight files of a run, in control-file order, plus the console.
// Readers and writers are bound to streams, so tests can bind strings.
struct FileSet {
  static constexpr int kFileCount = kRunFileCount;
  std::array<std::string, kFileCount> names;  // without trailing blanks
  const std::string& name(FileRole role) const { return names[fileIndex(role)]; }

  OutputFile console;      // standard output, LF line ends
  OutputFile messageFile;  // 1
  FreeFormatReader mainInput;      // 2
  FreeFormatReader metData;        // 3 (header free-format, hours fixed-column via readLine)
  OutputFile intermediate1Out;     // 4, written ...
  FreeFormatReader intermediate1;  //    ... and read back
  OutputFile intermediate2Out;     // 5, written ...
  FreeFormatReader intermediate2;  //    ... and read by the hour loop
  OutputFile report;       // 6
  OutputFile linkFile;     // 7 detailed link file
  OutputFile csvFile;      // 8 hourly CSV POS file

  // The summary file asked for with --summary (empty for none), and whether
  // this run has created it (a run that stops removes it).
  std::string summaryName;
  bool summaryCreated = false;

  // The met data file as it was when opened (none when bound to a string).
  std::optional<FileStamp> metStamp;
  // The most bytes a check keeps of each work file in memory (tests lower
  // it to stand for a memory limit).
  std::size_t memoryWorkFileLimit = static_cast<std::size_t>(-1);

  // Standard error: stops, warnings and progress in plain words (set up by
  // main; silent when its stream is not set).
  Voice voice;

  // The locks of the run (the control file's and each written file's),
  // released after the streams below are closed.
  std::vector<HeldLock> locks;
  // Streams opened by the driver; they live until the program ends.
  std::vector<std::unique_ptr<std::ios_base>> owned;

  // The six files the run writes, in control-file order.
  std::array<OutputFile*, 6> writtenFiles() {
    return {&messageFile, &intermediate1Out, &intermediate2Out, &report, &linkFile, &csvFile};
  }

  // A reader of the run whose input errors go to the message file and the console.
  FreeFormatReader reader(std::istream& in, std::string name) {
    return FreeFormatReader(in, std::move(name), &messageFile, &console);
  }
};

// Flushes the written part of an intermediate file and puts its reader back
// on the first line.
void rewindIntermediate(OutputFile& out, FreeFormatReader& in);
