/*
 * Writes the run's summary file and clears away one that shouldn't remain. An old file goes before
 * the run writes its own, and after a stop only a file this run began is removed, which the
 * summaryCreated flag tells.
 */
#include "summary/summary_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/messages.h"
#include "core/run_state.h"
#include "core/run_stop.h"
#include "summary/run_summary.h"
#include "summary/summary_text.h"

namespace {

// Only a plain file is removed: a summary sent to /dev/null stays a device.
void removePlainFile(const std::string& name) {
  // symlink_status doesn't follow links, so a symbolic link stays as well.
  std::error_code error;
  if (std::filesystem::is_regular_file(std::filesystem::symlink_status(name, error)))
    std::filesystem::remove(name, error);
}

}  // namespace

void removeStaleSummary(const FileSet& files) {
  if (!files.summaryName.empty()) removePlainFile(files.summaryName);
}

void writeSummaryFile(RunState& state, const std::string& program) {
  FileSet& files = state.files;
  const RunSummary summary = summariseRun(state, program);
  const std::string text =
      summaryFormatOf(files.summaryName) == SummaryFormat::Csv ? summaryCsv(summary) : summaryJson(summary);
  // Set before the file is opened, so that a partly written file is also removed after a stop.
  files.summaryCreated = true;
  std::ofstream out(files.summaryName, std::ios::out | std::ios::trunc | std::ios::binary);
  if (out.is_open()) {
    out << text;
    out.close();  // flushes: a full disk says so here
  }
  if (!out) {
    // Taken first, since writing the message could change errno.
    const int error = errno;
    const std::string message = "Error writing the summary file " + files.summaryName + ".";
    writeMessageLine(files, {message});
    stopRun(message, "",
            "cannot write the summary file " + files.summaryName + (error != 0 ? std::string(": ") + std::strerror(error) : ""));
  }
}

void removeSummaryAfterStop(FileSet& files) {
  if (files.summaryCreated) removePlainFile(files.summaryName);
}
