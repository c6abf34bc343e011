#pragma once

#include <cstddef>

// The eight files of a run, in control-file order.
enum class FileRole { Message, MainInput, MetData, Intermediate1, Intermediate2, Report, LinkFile, HourlyCsv };
inline constexpr int kRunFileCount = 8;

// The role's place in a list of the eight, in control-file order.
constexpr std::size_t fileIndex(FileRole role) { return static_cast<std::size_t>(role); }

// The files of a run as messages name them, in control-file order.
inline constexpr const char* kFileRoles[kRunFileCount] = {
    "message file",    "main input file",          "met data file", "first intermediate file",
    "second intermediate file", "report file", "detailed link file", "hourly CSV file"};
constexpr const char* roleText(FileRole role) { return kFileRoles[fileIndex(role)]; }
