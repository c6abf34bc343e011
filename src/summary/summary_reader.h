#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "summary/summary_table.h"

// A summary file that cannot be read: the message names the file and what
// is wrong.
struct SummaryError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads a JSON summary written by tarnwick --summary.
RunSummary readSummaryJson(const std::string& text, const std::string& fileName);

// The JSON summary of a finished run in a folder: the one *.json file there
// that is a run summary. A folder without one is a SummaryError whose message
// says to run tarnwick with --summary; so is a folder with more than one, as
// it cannot be told which belongs to the run.
RunSummary readRunFolderSummary(const std::filesystem::path& folder);
