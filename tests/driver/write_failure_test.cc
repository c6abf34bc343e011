// A write that fails in the middle of a run (a full disk) stops it, and the
// message file names the file, whichever phase was writing.

#include <gtest/gtest.h>

#include <filesystem>

#include "deck_runner.h"

namespace {

TEST(WriteFailure, AFullDiskInTheMiddleOfAWorkFileIsNamedInTheMessageFile) {
  DeckRunner deck;
  deck.copyDeck(std::filesystem::path(TARNWICK_SOURCE_DIR) / "examples/intersection");
  // Eight links: the week of the second work file is far larger than a write buffer.
  deck.write("tarnk.ctl",
             "message.out\nintersection.inp\nintersection.met\nwork1.tmp\n'/dev/full'\nreport.out\nlinks.out\n"
             "series.csv\n");
  EXPECT_EQ(deck.run(), 1);
  const std::string messages = deck.read("message.out");
  const std::string last = " Error writing the file /dev/full.\r\n";
  ASSERT_GE(messages.size(), last.size());
  EXPECT_EQ(messages.substr(messages.size() - last.size()), last);
  EXPECT_EQ(deck.console().find("Program terminated normally"), std::string::npos);
}

}  // namespace
