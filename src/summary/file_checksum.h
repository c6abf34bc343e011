#pragma once

#include <optional>
#include <string>

// The SHA-256 digest of a file's bytes as 64 lower-case hexadecimal digits
// (what sha256sum prints), so that a modeller can tell whether two runs read
// the same met data file; nothing when the file cannot be read whole.
std::optional<std::string> sha256OfFile(const std::string& name);

// The digest of bytes in memory.
std::string sha256OfBytes(const std::string& bytes);
