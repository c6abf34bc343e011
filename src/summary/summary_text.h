#pragma once

#include <string>

#include "summary/summary_table.h"

// The summary as a JSON document (the run, its receptors and one object per
// receptor and statistic) or as CSV (one line per receptor and statistic),
// both ending their lines with a line feed.
std::string summaryJson(const RunSummary& summary);
std::string summaryCsv(const RunSummary& summary);

// Whether a summary file name asks for JSON (".json") or CSV (".csv"); any
// other ending is neither.
enum class SummaryFormat { Json, Csv, Unknown };
SummaryFormat summaryFormatOf(const std::string& name);

// A text as a JSON string, quoted and escaped; a field of a CSV line, quoted
// where it holds a comma, a quote or a line end.
std::string jsonString(const std::string& text);
std::string csvField(const std::string& text);

// A number as the summary writes it: the shortest text that reads back as
// the same single-precision value.
std::string floatText(double value);
