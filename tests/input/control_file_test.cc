#include "input/control_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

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

TEST(ControlFile, ANullValueLeavesThatNameBlank) {
  const ControlRead read = readControl("a\n,\nc\nd\ne\nf\ng\nh\n");
  EXPECT_EQ(read.stop, "");
  EXPECT_EQ(read.names[0], "a");
  EXPECT_EQ(read.names[1], "");
  EXPECT_EQ(read.names[2], "c");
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

}  // namespace
