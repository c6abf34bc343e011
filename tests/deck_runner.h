#pragma once

// Runs the whole program in a fresh temporary working directory.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "core/hour_loop_observer.h"
#include "core/run_state.h"
#include "driver/run_driver.h"
#include "test_run.h"

class DeckRunner {
 public:
  DeckRunner() {
    std::random_device seed;
    dir_ = std::filesystem::temp_directory_path() / ("tarnwick-test-" + std::to_string(seed()));
    std::filesystem::create_directories(dir_);
  }
  ~DeckRunner() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  const std::filesystem::path& dir() const { return dir_; }

  void write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  // Copies every file of a deck folder (not its expect/ folder) into the
  // working directory.
  void copyDeck(const std::filesystem::path& deck) const {
    for (const auto& entry : std::filesystem::directory_iterator(deck))
      if (entry.is_regular_file())
        std::filesystem::copy_file(entry.path(), dir_ / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }
  std::string read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Runs (or checks) in-process with the working directory switched to the
  // deck and the test runs' stepping clock; `prepare` may set up the fresh run
  // state first (e.g. its voice as on a terminal).
  int run(const std::function<void(RunState&)>& prepare = {}, RunMode mode = RunMode::kRun) {
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    auto state = std::make_unique<RunState>();
    state->readClock = steppingClock();
    std::ostringstream console, errors;
    state->files.voice.stream = &errors;
    if (prepare) prepare(*state);
    int status = runTarnwick(*state, console, mode);
    std::filesystem::current_path(previous);
    console_ = console.str();
    errors_ = errors.str();
    return status;
  }
  int check() { return run({}, RunMode::kCheck); }
  // Runs with `between` called after the main pass, before the met data file
  // is checked and rewound: a test changes files there.
  int runCallingBetweenPasses(const std::function<void()>& between) {
    struct BetweenPasses : HourLoopObserver {
      explicit BetweenPasses(const std::function<void()>& call) : call(call) {}
      const std::function<void()>& call;
      void afterMainPass() override { call(); }
    } observer(between);
    return run([&](RunState& state) { state.observer = &observer; });
  }
  const std::string& console() const { return console_; }
  // Standard error of the last run.
  const std::string& errors() const { return errors_; }

  // Every file under the working directory with its bytes, for comparing
  // the folder before and after.
  std::map<std::string, std::string> snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_)) {
      const std::string name = std::filesystem::relative(entry.path(), dir_).string();
      files[name] = entry.is_regular_file() ? read(name) : "(not a regular file)";
    }
    return files;
  }

 private:
  std::filesystem::path dir_;
  std::string console_, errors_;
};

// A superuser may write to read-only files: while a guard lives, the
// calling thread runs without the capabilities that override file
// permissions (and gets them back afterwards), so a read-only file refuses
// to be opened for writing as it would for any user.
class WithoutPermissionOverride {
 public:
  WithoutPermissionOverride() {
    syscall(SYS_capget, &header_, saved_);
    __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
    reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
    syscall(SYS_capset, &header_, reduced);
  }
  ~WithoutPermissionOverride() { syscall(SYS_capset, &header_, saved_); }

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2] = {};
};

// Makes a file of the working directory readable only.
inline void makeReadOnly(const std::filesystem::path& file) {
  using std::filesystem::perms;
  std::filesystem::permissions(file, perms::owner_read | perms::group_read | perms::others_read);
}
