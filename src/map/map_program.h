#pragma once

#include <filesystem>
#include <ostream>

// Reads the finished run in the directory, writes tarnwick-map.svg there and
// says where it is. Returns 0, or 1 after a message on err.
int runMapProgram(const std::filesystem::path& directory, std::ostream& out, std::ostream& err);
