#pragma once

#include <string>

#include "summary/summary_table.h"

struct RunState;

// The summary of a finished run, taken from the tables the report has just
// printed (and, when the run breaks its averages down by link, from the link
// contribution tables, already divided). `program` names the program and
// its version.
RunSummary summariseRun(const RunState& state, const std::string& program);
