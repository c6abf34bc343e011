#pragma once

// The eight files of a run, as messages name them, in control-file order.
inline constexpr int kRunFileCount = 8;
inline constexpr const char* kFileRoles[kRunFileCount] = {
    "message file",    "main input file",          "met data file", "first intermediate file",
    "second intermediate file", "report file", "detailed link file", "hourly CSV file"};
