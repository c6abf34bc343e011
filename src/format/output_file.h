#pragma once

#include <ostream>
#include <string>

// A text output of the run: the console or one of the written files.
// Files end their lines with CR LF, the console with LF only.
struct OutputFile {
  std::ostream* stream = nullptr;  // null while the file is not open
  std::string name;                // as named in the control file ("console" for standard output)
  const char* lineEnd = "\r\n";
  // State of a line left open by a layout ending in '$'.
  bool lineOpen = false;
  int column = 0;  // characters written on the open line
  int pendingBlanks = 0;  // blanks of nX not yet written on the open line
  bool flushEachLine = false;  // the console and the message file: each line is flushed as it ends

  bool isOpen() const { return stream != nullptr; }
};
