/*
 * Reads a whole file into memory in 64 KiB chunks, or returns a fault with the text empty. Callers
 * tell the two apart by fault, since an empty file also gives an empty text.
 */
#include "tables/text_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>

TextFile readTextFile(const std::string& path, const std::string& what) {
  TextFile file;
  const std::string named = "the " + what + " " + path;
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    file.fault = named + " is a folder";
    return file;
  }
  // Cleared so that a code left by an earlier call is not reported as the reason.
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    file.fault = "cannot open " + named + (errno ? std::string(": ") + std::strerror(errno) : "");
    return file;
  }
  char chunk[1 << 16];
  // The last, short chunk makes read fail, yet gcount still tells how many bytes came.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    file.text.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (file.text.size() > kLargestTextFile) {
      const bool vowel = std::string_view("aeiou").find(what.front()) != std::string_view::npos;
      file.fault = named + " is longer than 64 MiB; it cannot be " + (vowel ? "an " : "a ") + what;
      file.text.clear();
      return file;
    }
  }
  if (in.bad()) {
    file.fault = "cannot read " + named;
    file.text.clear();
    return file;
  }
  if (file.text.rfind("\xEF\xBB\xBF", 0) == 0) file.text.erase(0, 3);
  return file;
}
