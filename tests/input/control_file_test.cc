#include "input/control_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/run_stop.h"
#include "core/voice.h"
#include "format/format_error.h"

namespace {

struct ControlRead {
  std::array<std::string, 8> names;
  std::string console;
  std::string stop;  // the stop reason, empty when all eight names were read
};

ControlRead readControl(const std::string& text) {
  std::istringstream in(text);
  std::ostringstream console;
  OutputFile out{&console, "console", "\n"};
  ControlRead result;
  try {
    result.names = readControlFile(in, out);
  } catch (const FormatError& error) {
    result.stop = error.reason;
  } catch (const RunStop& stop) {
    result.stop = stop.reason;
  }
  result.console = console.str();
  return result;
}

TEST(ControlFile, ReadsEightNamesAndEchoesThemOnTheConsole) {
  const std::string longName(85, 'n');
  const ControlRead read = readControl(
      "   run.err   first file, the messages\r\n"
      "\r\n"
      "run.inp,comment\n"
      "    \n"
      "'my met.dat' quoted blank\n"
      "my met.dat unquoted blank\n"
      "\"dir/tm1\"\n"
      "dir/tm2\n" +
      longName + "\n"
      "'a,b''c'\n"
      "not read\n");
  EXPECT_EQ(read.stop, "");
  const std::array<std::string, 8> expected = {
      "run.err", "run.inp", "my met.dat", "my", "dir/tm1", "dir", std::string(80, 'n'), "a,b'c"};
  EXPECT_EQ(read.names, expected);
  std::string console;
  for (const std::string& name : expected) console += " READ IN: " + name + "\n";
  EXPECT_EQ(read.console, console);
}

// A null value, and an unquoted name starting with a slash (read as one),
// would leave the name empty: the read stops at that line, before anything
// is opened.
TEST(ControlFile, AnEmptyNameStopsAtItsLine) {
  const std::string message =
      "Input error in tarnk.ctl, line 2: the file name is empty (a name with a slash must be quoted, as in "
      "'/dev/null'); nothing was opened.";
  for (const char* text : {"a\n,\nc\nd\ne\nf\ng\nh\n", "a\n/dev/null\nc\nd\ne\nf\ng\nh\n", "a\n''\nc\n"}) {
    const ControlRead read = readControl(text);
    EXPECT_EQ(read.stop, message) << text;
    EXPECT_EQ(read.console, " READ IN: a\n " + message + "\n") << text;
  }
}

TEST(ControlFile, ANameCutTo80CharactersIsWarnedOfAtItsLine) {
  std::istringstream in("a\n" + std::string(90, 'n') + "\nc\nd\ne\nf\ng\nh\n");
  std::ostringstream console, voiceText;
  OutputFile out{&console, "console", "\n"};
  Voice voice;
  voice.stream = &voiceText;
  const auto names = readControlFile(in, out, &voice);
  EXPECT_EQ(names[1], std::string(80, 'n'));
  voice.writeWarnings();
  EXPECT_EQ(voiceText.str(), "tarnwick: warning: tarnk.ctl:2: the file name has 90 characters; only the first 80 are "
                             "kept: \"" + std::string(80, 'n') + "\"\n");
}

TEST(ControlFile, FewerThanEightNamesIsAnInputErrorOnTheConsole) {
  const ControlRead read = readControl("a\nb\nc\n\nd\ne\nf\ng\n\n");
  const std::string message =
      "Input error in tarnk.ctl, line 9: the file ended while item 1 (a text) was expected";
  EXPECT_EQ(read.stop, message);
  EXPECT_EQ(read.console,
            " READ IN: a\n READ IN: b\n READ IN: c\n READ IN: d\n READ IN: e\n READ IN: f\n"
            " READ IN: g\n " + message + "\n");
}

// A name the system would cut at a NUL byte, or that holds a character the
// echo does not show, would open another file than the one echoed.
TEST(ControlFile, AControlCharacterInANameStopsBeforeItsEcho) {
  const struct {
    std::string name;
    int code;  // -1: the name is read
  } cases[] = {
      {std::string("'main.inp\0.bak'", 15), 0},
      {"'main.inp\x01'", 1},
      {"'main\tinp'", 9},
      {"'main.inp\x1f'", 31},
      {"main.inp\x1b[2K", 27},
      {"'main.inp\x7f'", 127},
      {"'caf\xc3\xa9.out'", -1},  // bytes of a UTF-8 letter are not control characters
      {"'main inp~'", -1},
  };
  for (const auto& c : cases) {
    const ControlRead read = readControl("a\nb\n\nc\n" + c.name + "\ne\nf\ng\nh\n");
    if (c.code < 0) {
      EXPECT_EQ(read.stop, "") << c.name;
      EXPECT_EQ(read.names[3], c.name.substr(1, c.name.size() - 2)) << c.name;
      continue;
    }
    const std::string message = "Input error in tarnk.ctl, line 5: the file name holds the control character " +
                                std::to_string(c.code) + "; nothing was opened.";
    EXPECT_EQ(read.stop, message) << c.code;
    EXPECT_EQ(read.console, " READ IN: a\n READ IN: b\n READ IN: c\n " + message + "\n") << c.code;
  }
}

}  // namespace
