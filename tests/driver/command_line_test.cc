/*
 * Drives the command line at two levels: most tests call its functions in-process with string
 * streams for output, and the last one starts the built binary through the shell. An empty status
 * from those functions means "carry on", while a number is the exit status to stop with: 0 for an
 * answered question, 2 for a usage error or a folder that cannot be entered. The chosen lane
 * kernels and the working directory belong to the whole process, so a test that changes either
 * puts it back at its end.
 */
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "deck_runner.h"
#include "dispersion/lane_kernels.h"
#include "driver/command_line.h"
#include "test_text.h"

namespace fs = std::filesystem;

namespace {

struct Answer {
  std::optional<int> status;
  RunRequest request;
  std::string out, err;
};

// The program name goes in before the pointers are taken, since an insertion may move the strings.
// The arguments are a by-value copy, so the writable pointers in argv stay good for the whole
// call.
Answer ask(std::vector<std::string> args) {
  args.insert(args.begin(), "tarnwick");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  std::ostringstream out, err;
  Answer answer;
  answer.status = handleCommandLine(static_cast<int>(argv.size()), argv.data(), answer.request, out, err);
  answer.out = out.str();
  answer.err = err.str();
  return answer;
}

TEST(CommandLine, HelpAndVersionAnswerAndExitZero) {
  Answer help = ask({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("tarnk.ctl"), std::string::npos);
  EXPECT_NE(help.out.find("-C DIR"), std::string::npos);
  EXPECT_NE(help.out.find("--check"), std::string::npos);
  EXPECT_NE(help.out.find("--quiet"), std::string::npos);
  Answer version = ask({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "tarnwick 1.0.0\nlane kernels: " + std::string(chosenLaneKernels().name) + "\n");
}

// TARNWICK_KERNELS chooses a set by its plain name; a name no set has, or a
// set this processor cannot run, is a usage error that names the sets.
TEST(CommandLine, TheKernelsVariableChoosesASetByName) {
  // Kept as a string to restore the choice below; null and empty names must leave it as it is.
  const std::string widest = chosenLaneKernels().name;
  std::ostringstream err;
  EXPECT_EQ(chooseKernels(nullptr, err), std::nullopt);
  EXPECT_EQ(chooseKernels("", err), std::nullopt);
  EXPECT_EQ(chosenLaneKernels().name, widest);
  for (const LaneKernels& k : laneKernels()) {
    // Which branch a set takes depends on the processor running the test.
    if (!k.runsHere()) {
      EXPECT_EQ(chooseKernels(k.name, err), 2) << k.name;
      continue;
    }
    EXPECT_EQ(chooseKernels(k.name, err), std::nullopt) << k.name;
    EXPECT_EQ(chosenLaneKernels().name, std::string(k.name));
  }
  // Drops what the loop may have written, because the next check wants the message at position 0.
  err.str("");
  EXPECT_EQ(chooseKernels("avx1024", err), 2);
  EXPECT_EQ(err.str().rfind("tarnwick: TARNWICK_KERNELS: no lane kernels are named 'avx1024' (there are reference, ", 0), 0u)
      << err.str();
  // The closing bracket shows that scalar ends the list; the names between reference and scalar
  // are left open, apart from the comma.
  EXPECT_NE(err.str().find("scalar)"), std::string::npos) << err.str();
  EXPECT_EQ(chooseKernels(widest.c_str(), err), std::nullopt);
}

TEST(CommandLine, RunCheckAndQuietRequests) {
  struct Row {
    std::vector<std::string> args;
    bool check, quiet;
    std::vector<std::string> directories;
  };
  // The last row shows that the word after -C is taken as a folder even when it looks like an
  // option, so check stays false.
  for (const Row& row : std::vector<Row>{{{}, false, false, {}},
                                         {{"--check"}, true, false, {}},
                                         {{"--quiet"}, false, true, {}},
                                         {{"-C", "sites/a"}, false, false, {"sites/a"}},
                                         {{"-C", "sites", "--check", "--quiet", "-C", "a b"}, true, true, {"sites", "a b"}},
                                         {{"-C", "--check"}, false, false, {"--check"}}}) {
    Answer answer = ask(row.args);
    EXPECT_EQ(answer.status, std::nullopt) << answer.err;
    EXPECT_EQ(answer.request.check, row.check);
    EXPECT_EQ(answer.request.quiet, row.quiet);
    EXPECT_EQ(answer.request.directories, row.directories);
    EXPECT_EQ(answer.out + answer.err, "");
  }
}

TEST(CommandLine, AnyOtherArgumentIsAUsageError) {
  // Help and version must stand alone, -C needs a following word, and the joined form -Csites is
  // not accepted.
  for (auto args : std::vector<std::vector<std::string>>{
           {"run"}, {"--help", "x"}, {"-v"}, {"-q"}, {"--check", "--version"}, {"-C"}, {"--check", "-C"},
           {"-Csites"}}) {
    Answer answer = ask(args);
    EXPECT_EQ(answer.status, 2);
    EXPECT_TRUE(answer.out.empty());
    EXPECT_NE(answer.err.find("Usage: tarnwick"), std::string::npos);
  }
}

// Each -C is taken from the directory the one before entered; one that cannot
// be entered is named with the system's reason and the working directory is
// left where the last good one took it.
TEST(CommandLine, DirectoriesAreEnteredInTurn) {
  DeckRunner runner;
  fs::create_directories(runner.dir() / "sites" / "a");
  const fs::path previous = fs::current_path();
  std::ostringstream err;
  RunRequest request;
  request.directories = {runner.dir().string(), "sites", "a"};
  EXPECT_EQ(enterDirectories(request, err), std::nullopt);
  EXPECT_TRUE(fs::equivalent(fs::current_path(), runner.dir() / "sites" / "a"));

  // The process is still in sites/a here; the absolute first entry takes it back to the runner's
  // folder before "missing" fails.
  request.directories = {runner.dir().string(), "missing"};
  EXPECT_EQ(enterDirectories(request, err), 2);
  EXPECT_EQ(err.str(), "tarnwick: cannot change to the directory missing: No such file or directory\n");
  EXPECT_TRUE(fs::equivalent(fs::current_path(), runner.dir()));
  fs::current_path(previous);
}

// Standard error names the deck's files from the -C folders as written.
TEST(CommandLine, PlaceFolderJoinsTheDirectories) {
  // A lone "." adds no prefix, a trailing slash is not doubled, and an absolute folder replaces
  // those before it.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{}, ""},
      {{"."}, ""},
      {{"sites/a"}, "sites/a/"},
      {{"sites/a/"}, "sites/a/"},
      {{"sites", "a"}, "sites/a/"},
      {{"sites", "/data/b"}, "/data/b/"},
  };
  for (const auto& [directories, folder] : cases) {
    RunRequest request;
    request.directories = directories;
    EXPECT_EQ(placeFolder(request), folder) << ::testing::PrintToString(directories);
  }
}

// The program itself: -C runs the deck in the folder named, as a run started
// there would; a missing folder writes nothing on standard output.
TEST(CommandLine, ProgramRunsInTheDirectoryOfMinusC) {
  DeckRunner runner;
  fs::create_directories(runner.dir() / "site");
  for (const auto& entry : fs::directory_iterator(fs::path(TARNWICK_SOURCE_DIR) / "examples" / "first-road"))
    fs::copy_file(entry.path(), runner.dir() / "site" / entry.path().filename());
  const std::string program = TARNWICK_BINARY;
  // The cd happens in the shell that std::system starts, so this process stays where it is; both
  // output files land beside site, not in it.
  const std::string at = "cd '" + runner.dir().string() + "' && ";
  ASSERT_EQ(std::system((at + "'" + program + "' -C site > out.txt 2> err.txt").c_str()), 0);
  const std::string console = runner.read("out.txt");
  EXPECT_NE(console.find("Program terminated normally"), std::string::npos) << console;
  EXPECT_TRUE(fs::exists(runner.dir() / "site" / "report.out"));
  EXPECT_FALSE(fs::exists(runner.dir() / "report.out"));

  const int missing = std::system((at + "'" + program + "' -C nowhere --check > out.txt 2> err.txt").c_str());
  // std::system returns an encoded wait status, so the exit code 2 has to be unpacked before it is
  // compared.
  EXPECT_TRUE(WIFEXITED(missing) && WEXITSTATUS(missing) == 2);
  EXPECT_EQ(runner.read("out.txt"), "");
  EXPECT_EQ(runner.read("err.txt"), "tarnwick: cannot change to the directory nowhere: No such file or directory\n");
}

}  // namespace
