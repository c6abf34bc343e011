/*
 * Runs the whole program in a scratch folder and checks how it ends when the control file, the
 * input or an output is missing, odd or unwritable. Each test puts its files in place through a
 * DeckRunner, runs, then compares the exit status, the console and the files left behind. Files
 * end their lines with CRLF while the console uses a bare newline, so the same message is expected
 * in two spellings.
 */
#include <gtest/gtest.h>

#include "deck_runner.h"

namespace {

// The order of the lines gives each name its role: the message file first, the main input second,
// the report sixth.
const char* kControl =
    "msg.out\nmain.inp\nmet.dat\nwork1.tmp\nwork2.tmp\nreport.out\nlinks.out\nseries.csv\n";

TEST(RunDriver, MissingControlFileWritesTheFiveLineBlockToTheConsoleOnly) {
  DeckRunner deck;
  EXPECT_EQ(deck.run(), 1);
  EXPECT_EQ(deck.console(),
            " Error opening the control file TARNK.CTL.\n"
            " TARNK.CTL replaces listing the filenames \n"
            " on a Command Line.\n"
            " See the source code listing for its structure.\n"
            " under: EXECUTION Procedures.\n");
  EXPECT_FALSE(deck.exists("report.out"));
}

TEST(RunDriver, ControlFileNamesMayBeIndentedCommentedQuotedAndCut) {
  DeckRunner deck;
  // Five characters over the limit: 85 are written, and both the echoed name and the file created
  // have 80.
  std::string longName(85, 'n');
  deck.write("tarnk.ctl",
             "   msg.out   the message file\n\n"
             "'main input.inp', comment\n"
             "met.dat\n" "work1.tmp\n" "work2.tmp\n" "report.out\n" "links.out\n" +
                 longName + "\n");
  deck.write("main input.inp", "");
  deck.write("met.dat", "1 2 3 4\n");
  EXPECT_EQ(deck.run(), 0);
  EXPECT_NE(deck.console().find(" READ IN: main input.inp\n"), std::string::npos);
  EXPECT_NE(deck.console().find(" READ IN: " + std::string(80, 'n') + "\n"), std::string::npos);
  EXPECT_TRUE(deck.exists(std::string(80, 'n')));
  // The echo of the names goes to the console alone.
  EXPECT_EQ(deck.read("msg.out").find("READ IN"), std::string::npos);
}

TEST(RunDriver, EmptyMainInputGivesAReportWithOnlyTheClosingLines) {
  DeckRunner deck;
  deck.write("tarnk.ctl", kControl);
  deck.write("main.inp", "");
  deck.write("met.dat", "");
  EXPECT_EQ(deck.run(), 0);
  EXPECT_EQ(deck.read("report.out"), " \r\n     Program terminated normally\r\n \r\n");
  EXPECT_EQ(deck.read("msg.out"),
            " \r\n READING INPUT FROM THE MAIN CONTROL FILE\r\n \r\n Program terminated normally\r\n");
  EXPECT_NE(deck.console().find(" \n Program terminated normally\n"), std::string::npos);
}

TEST(RunDriver, MissingMainInputStopsWithItsMessageInBothPlaces) {
  DeckRunner deck;
  deck.write("tarnk.ctl", kControl);
  EXPECT_EQ(deck.run(), 1);
  EXPECT_EQ(deck.read("msg.out"), " Error opening the input file.\r\n");
  EXPECT_NE(deck.console().find(" Error opening the input file.\n"), std::string::npos);
  EXPECT_EQ(deck.console().find("Program terminated normally"), std::string::npos);
  EXPECT_FALSE(deck.exists("report.out"));
}

TEST(RunDriver, OutputThatCannotBeCreatedStopsTheRun) {
  DeckRunner deck;
  deck.write("tarnk.ctl",
             "msg.out\nmain.inp\nmet.dat\nwork1.tmp\nwork2.tmp\n'no/such/dir/report.out'\nlinks.out\nseries.csv\n");
  deck.write("main.inp", "");
  deck.write("met.dat", "");
  EXPECT_EQ(deck.run(), 1);
  // The message file is already open when the report fails to open, so it can carry the error.
  EXPECT_EQ(deck.read("msg.out"), " Error opening the output file.\r\n");
}

TEST(RunDriver, FailedWriteIsNeverReportedAsSuccess) {
  DeckRunner deck;
  // Opening /dev/full succeeds and writing to it fails for lack of space, so this failure gets
  // past the check made at opening.
  deck.write("tarnk.ctl", "msg.out\nmain.inp\nmet.dat\nwork1.tmp\nwork2.tmp\n'/dev/full'\nlinks.out\nseries.csv\n");
  deck.write("main.inp", "");
  deck.write("met.dat", "");
  EXPECT_EQ(deck.run(), 1);
  EXPECT_EQ(deck.console().find("Program terminated normally"), std::string::npos);
  EXPECT_NE(deck.console().find("Error writing the file /dev/full."), std::string::npos);
}

}  // namespace
