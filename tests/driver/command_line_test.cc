#include <gtest/gtest.h>

#include <sstream>

#include "driver/command_line.h"

namespace {

struct Answer {
  int status;
  std::string out, err;
  bool quiet = false;
};

Answer ask(std::vector<std::string> args) {
  args.insert(args.begin(), "tarnwick");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  std::ostringstream out, err;
  RunOptions options;
  int status = handleCommandLine(static_cast<int>(argv.size()), argv.data(), out, err, options);
  return {status, out.str(), err.str(), options.quiet};
}

TEST(CommandLine, HelpAndVersionAnswerAndExitZero) {
  Answer help = ask({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("tarnk.ctl"), std::string::npos);
  Answer version = ask({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "tarnwick 1.0.0\n");
}

TEST(CommandLine, NoArgumentsOrQuietRunTheProgram) {
  EXPECT_EQ(ask({}).status, kRunProgram);
  EXPECT_FALSE(ask({}).quiet);
  Answer quiet = ask({"--quiet"});
  EXPECT_EQ(quiet.status, kRunProgram);
  EXPECT_TRUE(quiet.quiet);
  EXPECT_TRUE(quiet.out.empty() && quiet.err.empty());
}

TEST(CommandLine, AnyOtherArgumentIsAUsageError) {
  for (auto args : std::vector<std::vector<std::string>>{
           {"run"}, {"--help", "x"}, {"-v"}, {"--quiet", "--quiet"}, {"-q"}}) {
    Answer answer = ask(args);
    EXPECT_EQ(answer.status, 2);
    EXPECT_TRUE(answer.out.empty());
    EXPECT_NE(answer.err.find("Usage: tarnwick"), std::string::npos);
  }
}

}  // namespace
