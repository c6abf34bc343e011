// Every progress or error line reaches the console and the message file as
// it is written, so a person watching (or `tail -f` on the message file)
// follows the run, and a run that is killed leaves what it had said.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "core/run_state.h"
#include "deck_runner.h"
#include "driver/run_driver.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A console that notes, at every flush, how much it had received and what
// the message file held on disk at that moment, and counts the writes that
// came while a finished line was still waiting for its flush.
class WatchedConsole : public std::stringbuf {
 public:
  explicit WatchedConsole(fs::path messageFile) : messageFile_(std::move(messageFile)) {}
  struct Flush {
    size_t consoleSize;
    std::string messageFile;
  };
  std::vector<Flush> flushes;
  int writesAfterUnflushedLine = 0;

 protected:
  int sync() override {
    flushes.push_back({str().size(), readFile(messageFile_)});
    return 0;
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    const std::string soFar = str();
    if (!soFar.empty() && soFar.back() == '\n' && (flushes.empty() || flushes.back().consoleSize != soFar.size()))
      ++writesAfterUnflushedLine;
    return std::stringbuf::xsputn(text, count);
  }

 private:
  fs::path messageFile_;
};

TEST(ProgressLines, EachLineIsOnTheConsoleAndInTheMessageFileAsItIsWritten) {
  DeckRunner deck;
  for (const auto& entry : fs::directory_iterator(fs::path(TARNWICK_SOURCE_DIR) / "tests/decks/pm_single_link"))
    if (entry.is_regular_file()) fs::copy_file(entry.path(), deck.dir() / entry.path().filename());
  WatchedConsole watched(deck.dir() / "msg.out");
  std::ostream console(&watched);
  const fs::path previous = fs::current_path();
  fs::current_path(deck.dir());
  auto state = std::make_unique<RunState>();
  const int status = runTarnwick(*state, console);
  fs::current_path(previous);
  ASSERT_EQ(status, 0);

  const std::string text = watched.str();
  EXPECT_EQ(watched.writesAfterUnflushedLine, 0);
  ASSERT_FALSE(watched.flushes.empty());
  EXPECT_EQ(watched.flushes.back().consoleSize, text.size());

  // A line written to both went to the message file first: it is already
  // on disk, as the message file's last line, when the console shows it.
  int bothSeen = 0;
  for (const std::string progress : {" READING INPUT FROM THE MAIN CONTROL FILE", " ENTERING MAIN PROCESSING LOOP",
                                     "   Processing has reached Julian day: 60", " END OF PROCESSING LOOP",
                                     " Preparing output tables and storing them to file."}) {
    const size_t end = text.find(progress + "\n") + progress.size() + 1;
    for (const WatchedConsole::Flush& flush : watched.flushes) {
      if (flush.consoleSize != end) continue;
      const std::string onDisk = progress + "\r\n";
      ASSERT_GE(flush.messageFile.size(), onDisk.size()) << progress;
      EXPECT_EQ(flush.messageFile.substr(flush.messageFile.size() - onDisk.size()), onDisk);
      ++bothSeen;
    }
  }
  EXPECT_EQ(bothSeen, 5);
}

}  // namespace
