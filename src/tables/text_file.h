#pragma once

#include <optional>
#include <string>

// The whole of a file, byte for byte; nothing when it cannot be opened.
std::optional<std::string> readTextFile(const std::string& path);
