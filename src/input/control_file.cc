#include "input/control_file.h"

#include "format/free_format_reader.h"
#include "format/layout_writer.h"

namespace {

constexpr int kFileNameLength = 80;

std::string withoutTrailingBlanks(std::string text) {
  const std::size_t end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

}  // namespace

std::array<std::string, 8> readControlFile(std::istream& in, OutputFile& console) {
  // No message file is open yet, so an input error goes to the console alone.
  FreeFormatReader reader(in, "tarnk.ctl", nullptr, &console);
  std::array<std::string, 8> names;
  for (std::string& entry : names) {
    // Each name is its own variable: a null value leaves it blank.
    std::string name(kFileNameLength, ' ');
    reader.read({FreeItem::text(name, kFileNameLength)});
    entry = withoutTrailingBlanks(name);
    writeFreeLine(console, {"READ IN: ", entry});
  }
  return names;
}
