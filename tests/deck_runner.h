#pragma once

// Runs the whole program in a fresh temporary working directory.

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "core/run_state.h"
#include "driver/run_driver.h"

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
  // Copies every file of a deck folder into the working directory.
  void copyDeck(const std::filesystem::path& deck) const {
    for (const auto& entry : std::filesystem::directory_iterator(deck))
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

  // Runs in-process with the working directory switched to the deck.
  int run() {
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    auto state = std::make_unique<RunState>();
    std::ostringstream console;
    int status = runTarnwick(*state, console);
    std::filesystem::current_path(previous);
    console_ = console.str();
    return status;
  }
  const std::string& console() const { return console_; }

 private:
  std::filesystem::path dir_;
  std::string console_;
};
