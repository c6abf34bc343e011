#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "map/site_map.h"

// Reads a finished run in the given working directory: tarnk.ctl, the main
// input file (with the met file for its header check) and the hourly CSV POS
// file, through the program's own readers. Faults are MapErrors.
SiteMap readRunSite(const std::filesystem::path& directory);

// The eight names of tarnk.ctl in the given working directory.
std::array<std::string, 8> readRunFileNames(const std::filesystem::path& directory);
