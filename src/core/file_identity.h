#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

// What the system knows of a file, by its name with links followed: its
// identity (device and inode; on Windows the volume's serial number and the
// file's index), its size and its modification time.
struct FileStamp {
  unsigned long long device = 0, inode = 0;
  long long size = 0;
  long long modifiedSeconds = 0, modifiedNanoseconds = 0;
  bool characterDevice = false;

  bool sameFileAs(const FileStamp& other) const { return device == other.device && inode == other.inode; }
  bool operator==(const FileStamp&) const = default;
};

// The stamp of an existing file; nothing when the name gives no file (or
// none that can be examined).
std::optional<FileStamp> stampFile(const std::string& name);

// Looks for a written file of the run that is the same file as the control
// file, the main input, the met file or another written file, before
// anything is opened. A file that exists is compared by identity, one that
// does not by its absolute path with links resolved (on Windows, in upper
// case, as Windows names a file in any case of its letters); character devices
// (/dev/null, /dev/full) may take more than one written file. The summary
// file (--summary; empty for none) is written too and comes last. Returns the
// message that stops the run, or nothing when every written file is apart.
std::optional<std::string> findSharedFile(const std::array<std::string, 8>& names,
                                          const std::string& controlFile, const std::string& summaryFile = "");

// A file a program reads or writes, by its part and its name.
struct NamedFile {
  std::string role;
  std::string name;
  bool written = false;
};

// Looks for a written file that is the same file as a file read or a
// written file before it, compared as findSharedFile compares them. Returns
// the message that refuses it ("The A and the B are the same file ..."), or
// nothing when every written file is apart.
std::optional<std::string> findSameFile(const std::vector<NamedFile>& files);
