#pragma once

#include <string>

struct FileSet;
struct RunState;

// A summary file left by an earlier run is removed once the run's files have
// passed the same-file check, so that a run that stops leaves none.
void removeStaleSummary(const FileSet& files);

// Writes the summary file named by --summary, JSON or CSV by its ending,
// after the report's last table. A file that cannot be written in full is
// removed and stops the run with "Error writing the summary file NAME.".
void writeSummaryFile(RunState& state, const std::string& program);

// After a stop: the summary this run wrote is removed.
void removeSummaryAfterStop(FileSet& files);
