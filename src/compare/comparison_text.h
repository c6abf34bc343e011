#pragma once

#include <string>

#include "compare/run_comparison.h"

// Where the two runs came from, as the outputs name them.
struct ComparedRuns {
  std::string folderA, folderB;
  const RunSummary* a = nullptr;
  const RunSummary* b = nullptr;
};

// The comparison as a table for the terminal, as CSV and as JSON; each line
// ends with a line feed.
std::string comparisonTable(const Comparison& comparison, const ComparedRuns& runs);
std::string comparisonCsv(const Comparison& comparison);
std::string comparisonJson(const Comparison& comparison, const ComparedRuns& runs);

// The percent change as the table and the CSV give it: "+17.9%", or "n/a"
// where A is 0.
std::string percentText(const ComparedValue& value);
