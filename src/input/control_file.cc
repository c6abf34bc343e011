#include "input/control_file.h"

#include <string>

#include "core/run_stop.h"
#include "core/voice.h"
#include "format/free_format_reader.h"
#include "format/layout_writer.h"

namespace {

constexpr int kFileNameLength = 80;
// Read longer than kept, so that a cut name is seen and said.
constexpr int kReadLength = 4096;

std::string withoutTrailingBlanks(std::string text) {
  const std::size_t end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

// The system takes a name only up to a NUL byte, and other control
// characters are invisible in the echo: a name holding one would open
// another file than the one shown. It stops the run before its echo.
void stopOnControlCharacter(const std::string& name, int line, OutputFile& console) {
  for (const char c : name) {
    const int code = static_cast<unsigned char>(c);
    if (code >= 32 && code != 127) continue;
    const std::string said =
        "the file name holds the control character " + std::to_string(code) + "; nothing was opened";
    const std::string message = "Input error in tarnk.ctl, line " + std::to_string(line) + ": " + said + ".";
    writeFreeLine(console, {message});
    stopRun(message, placeOf("tarnk.ctl", line), said);
  }
}

// An unquoted name that starts with a slash reads as a null value: the name
// is empty, and the run would open its other files before it failed.
void stopOnEmptyName(int line, OutputFile& console) {
  const std::string said =
      "the file name is empty (a name with a slash must be quoted, as in '/dev/null'); nothing was opened";
  const std::string message = "Input error in tarnk.ctl, line " + std::to_string(line) + ": " + said + ".";
  writeFreeLine(console, {message});
  stopRun(message, placeOf("tarnk.ctl", line), said);
}

std::string keptName(const std::string& name, int line, Voice* voice) {
  if (name.size() <= static_cast<std::size_t>(kFileNameLength)) return name;
  if (voice != nullptr)
    voice->warn("file name cut", "tarnk.ctl", line,
                "the file name has " + std::to_string(name.size()) + (name.size() >= kReadLength ? " or more" : "") +
                    " characters; only the first 80 are kept: \"" + name.substr(0, kFileNameLength) + "\"");
  return withoutTrailingBlanks(name.substr(0, kFileNameLength));
}

}  // namespace

std::array<std::string, 8> readControlFile(std::istream& in, OutputFile& console, Voice* voice) {
  // No message file is open yet, so an input error goes to the console alone.
  FreeFormatReader reader(in, "tarnk.ctl", nullptr, &console);
  std::array<std::string, 8> names;
  for (std::string& entry : names) {
    // Each name is its own variable: a null value leaves it blank.
    std::string name(kReadLength, ' ');
    reader.read({FreeItem::text(name, kReadLength)});
    entry = keptName(withoutTrailingBlanks(name), reader.lineNumber(), voice);
    stopOnControlCharacter(entry, reader.lineNumber(), console);
    if (entry.empty()) stopOnEmptyName(reader.lineNumber(), console);
    writeFreeLine(console, {"READ IN: ", entry});
  }
  return names;
}
