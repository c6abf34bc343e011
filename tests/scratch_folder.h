#pragma once

// A folder of its own under the temporary directory for one test, removed
// with everything in it at the end; files written and read byte for byte,
// and a companion program run in-process with what it says kept.

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix) {
    std::random_device seed;
    dir_ = std::filesystem::temp_directory_path() / (prefix + std::to_string(seed()));
    std::filesystem::create_directories(dir_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }

  // Runs a program's entry, int(args, out, err), keeping its standard
  // output and standard error.
  template <typename Program>
  int runProgram(Program program, const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = program(args, out, err);
    out_ = out.str();
    err_ = err.str();
    return status;
  }
  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }

 private:
  std::filesystem::path dir_;
  std::string out_, err_;
};
