#include "core/messages.h"

#include "core/run_stop.h"

void writeProgressPair(FileSet& files, std::string_view text) {
  for (OutputFile* out : {&files.messageFile, &files.console}) {
    if (!out->isOpen()) continue;
    writeBlankLine(*out);
    writeFreeLine(*out, {text});
  }
}

void writeMessageLine(FileSet& files, std::initializer_list<std::string_view> texts) {
  for (OutputFile* out : {&files.messageFile, &files.console})
    if (out->isOpen()) writeFreeLine(*out, texts);
}

void writeMessageLayout(FileSet& files, std::string_view layout, std::initializer_list<LayoutValue> values) {
  for (OutputFile* out : {&files.messageFile, &files.console})
    if (out->isOpen()) writeLayout(*out, layout, values);
}

void stopWithMessage(FileSet& files, std::string_view text) {
  writeMessageLine(files, {text});
  stopRun(text);
}
