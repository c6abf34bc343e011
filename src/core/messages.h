#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/file_set.h"
#include "format/layout_writer.h"

// A block of lines written by `block(out)` to the message file (when open),
// then the same block to the console.
template <typename Block>
void writeMessageBlock(FileSet& files, Block block) {
  for (OutputFile* out : {&files.messageFile, &files.console})
    if (out->isOpen()) block(*out);
}

// Progress pair: a blank line and the text, to the message file, then the console.
void writeProgressPair(FileSet& files, std::string_view text);

// One free-format line to the message file (when open), then to the console.
void writeMessageLine(FileSet& files, std::initializer_list<std::string_view> texts);

// A layout to the message file (when open), then to the console.
void writeMessageLayout(FileSet& files, std::string_view layout, std::initializer_list<LayoutValue> values = {});

// Writes the free-format line to the message file (when open) and the
// console, then stops the run; standard error gets `said` (default: the
// text) at `place` (see RunStop).
[[noreturn]] void stopWithMessage(FileSet& files, std::string_view text, std::string place = {},
                                  std::string said = {});
