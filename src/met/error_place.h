#pragma once

#include <string>

#include "met/met_error.h"

// The beginning of a message about one cell: "obs.csv:12: column 3 (time): ".
inline std::string columnPlace(const std::string& fileAndLine, int column, const std::string& name) {
  return fileAndLine + ": column " + std::to_string(column) + " (" + name + "): ";
}

inline std::string linePlace(const std::string& fileName, int line) {
  return fileName + ":" + std::to_string(line);
}
