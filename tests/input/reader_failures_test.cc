// Failures of the system under the reader: a file that cannot be read, a
// line without end, a work file whose writing failed, a stream that cannot
// go back to its start. Each stops the run with a message naming the file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "format/format_error.h"
#include "format/free_format_reader.h"

namespace {

template <typename Action>
std::string stopReason(Action action) {
  try {
    action();
  } catch (const FormatError& error) {
    return error.reason;
  }
  return "no stop";
}

TEST(ReaderFailures, ADirectoryIsAReadErrorNotAnEmptyFile) {
  std::ifstream directory(std::filesystem::temp_directory_path(), std::ios::binary);
  ASSERT_TRUE(directory.is_open());
  FreeFormatReader reader(directory, "decks");
  int value = 0;
  EXPECT_EQ(stopReason([&] { reader.tryRead({FreeItem::integer(value)}); }), "Error reading the file decks.");
}

TEST(ReaderFailures, ALineWithoutEndStopsAtAMillionCharacters) {
  std::istringstream endless("1\n" + std::string(1000001, '0'));
  FreeFormatReader reader(endless, "zero.inp");
  std::string line;
  ASSERT_TRUE(reader.readLine(line));
  EXPECT_EQ(stopReason([&] { reader.readLine(line); }),
            "Input error in zero.inp, line 2: the line is longer than 1000000 characters");
  std::istringstream longest(std::string(1000000, '0'));
  EXPECT_TRUE(FreeFormatReader(longest, "long.inp").readLine(line));
}

TEST(ReaderFailures, AWorkFileWhoseWritingFailedIsNotReadBack) {
  std::stringstream work("1 2\n");
  work.setstate(std::ios::badbit);  // what a failed flush leaves
  FreeFormatReader reader(work, "work1.tmp");
  EXPECT_EQ(stopReason([&] { reader.rewind(); }), "Error writing the file work1.tmp.");
}

// A stream that can be read once only, like a pipe.
struct OneWayBuffer : std::stringbuf {
  using std::stringbuf::stringbuf;
  pos_type seekoff(off_type, std::ios::seekdir, std::ios::openmode) override { return pos_type(off_type(-1)); }
  pos_type seekpos(pos_type, std::ios::openmode) override { return pos_type(off_type(-1)); }
};

TEST(ReaderFailures, AStreamThatCannotBeRewoundStopsTheRun) {
  OneWayBuffer buffer("11111 9 22222 9\n");
  std::istream pipe(&buffer);
  FreeFormatReader reader(pipe, "met.dat");
  std::string line;
  reader.readLine(line);
  EXPECT_EQ(stopReason([&] { reader.rewind(); }),
            "Error rewinding the file met.dat: it cannot be read again from its start.");
}

}  // namespace
