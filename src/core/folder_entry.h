#pragma once

#include <filesystem>

// The system's reason (an errno value) why the folder cannot be entered, or
// 0: it does not exist, is not a folder, or may not be searched.
int cannotEnter(const std::filesystem::path& directory);
