/*
 * Sends run messages through writeMessageBlock, which repeats each block on the message file and
 * the console, skipping whichever is not open; stopWithMessage then ends the run.
 */
#include "core/messages.h"

#include <utility>

#include "core/run_stop.h"

void writeProgressPair(FileSet& files, std::string_view text) {
  writeMessageBlock(files, [&](OutputFile& out) {
    writeBlankLine(out);
    writeFreeLine(out, {text});
  });
}

void writeMessageLine(FileSet& files, std::initializer_list<std::string_view> texts) {
  writeMessageBlock(files, [&](OutputFile& out) { writeFreeLine(out, texts); });
}

void writeMessageLayout(FileSet& files, std::string_view layout, std::initializer_list<LayoutValue> values) {
  writeMessageBlock(files, [&](OutputFile& out) { writeLayout(out, layout, values); });
}

void stopWithMessage(FileSet& files, std::string_view text, std::string place, std::string said) {
  // Must come before stopRun, which does not return.
  writeMessageLine(files, {text});
  stopRun(text, std::move(place), std::move(said));
}
