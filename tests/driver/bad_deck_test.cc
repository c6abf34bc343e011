// The catalogue of bad decks: one valid base deck (tests/decks/bad/base) and
// one case file per bad deck (tests/decks/bad/cases/NAME.case) saying what is
// changed from the base, the exit status, the console text, standard error
// (when the case gives it) and the written files, which files must be absent or left untouched, and the one line that
// is the case's point. tests/decks/bad/README.md describes the format. Each
// case is written into a fresh working directory and run in-process, with the
// test runs' stepping clock (test_run.h) behind the page headers.
//
// The expectations are the program's own outputs, kept and reviewed: a
// regression pin. With TARNWICK_UPDATE_DECKS=1 those of each case are rewritten
// from the current outputs and the test fails, saying so; any other value of
// it is an error.

#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "deck_runner.h"
#include "test_text.h"

namespace fs = std::filesystem;

namespace {

const fs::path kCatalogue = fs::path(TARNWICK_SOURCE_DIR) / "tests" / "decks" / "bad";

// Expected written files longer than this are kept in expect/ when rewritten.
constexpr size_t kLongestInlineText = 40;

// ---------------------------------------------------------------- text of the table

// The bytes a table text stands for: \\ \0 \r \t \f and \xNN are escapes, and
// a lone backslash at the very end says that the line has no line end.
std::string unescape(const std::string& text, bool& lineEnd) {
  std::string bytes;
  lineEnd = true;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      bytes += text[i];
      continue;
    }
    if (++i == text.size()) {
      lineEnd = false;
      break;
    }
    switch (text[i]) {
      case '\\': bytes += '\\'; break;
      case '0': bytes += '\0'; break;
      case 'r': bytes += '\r'; break;
      case 't': bytes += '\t'; break;
      case 'f': bytes += '\f'; break;
      case 'x':
        if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
          throw std::runtime_error("\\x needs two hex digits");
        bytes += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
        i += 2;
        break;
      default: throw std::runtime_error(std::string("unknown escape \\") + text[i]);
    }
  }
  return bytes;
}

std::string escape(const std::string& bytes) {
  static const char* hex = "0123456789abcdef";
  std::string text;
  for (char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\\') text += "\\\\";
    else if (c == '\0') text += "\\0";
    else if (c == '\r') text += "\\r";
    else if (c == '\t') text += "\\t";
    else if (c == '\f') text += "\\f";
    else if (u < 32 || u > 126) text += std::string("\\x") + hex[u >> 4] + hex[u & 15];
    else text += c;
  }
  return text;
}

// A block of "|" lines for the given bytes, with the line end the text uses.
std::vector<std::string> blockOf(const std::string& bytes, bool& crlf) {
  crlf = bytes.find("\r\n") != std::string::npos;
  for (size_t at = bytes.find('\n'); crlf && at != std::string::npos; at = bytes.find('\n', at + 1))
    crlf = at > 0 && bytes[at - 1] == '\r';
  const std::string end = crlf ? "\r\n" : "\n";
  std::vector<std::string> lines;
  for (size_t start = 0; start < bytes.size();) {
    size_t stop = bytes.find(end, start);
    std::string text = escape(bytes.substr(start, stop == std::string::npos ? std::string::npos : stop - start));
    if (stop == std::string::npos) text += "\\";
    lines.push_back(text.empty() ? "|" : "| " + text);
    start = stop == std::string::npos ? bytes.size() : stop + end.size();
  }
  return lines;
}

// ---------------------------------------------------------------- a case

struct LineEdits {
  std::map<int, std::optional<std::string>> replaced;  // nullopt: deleted
  std::map<int, std::vector<std::string>> insertedAfter;
  int deletedFrom = 0;  // every line from this one to the end is deleted (0: none)
};

struct Expected {
  enum Kind { kText, kSharedFile, kEmpty, kAbsent, kUntouched } kind;
  std::string file;
  std::string text;  // kText: the bytes; kSharedFile: the name under expect/
};

struct Case {
  std::string name;
  std::string point;
  int status = -1;
  std::vector<std::string> header;  // the lines before the expectations, as written
  std::vector<std::vector<std::string>> steps;  // remove, write, directory, links, read-only, limits
  std::map<std::string, std::string> written;   // file -> bytes of a write step
  std::map<std::string, LineEdits> lineEdits;
  std::vector<Expected> expected;
};

std::vector<std::string> wordsOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

int lineNumber(const std::string& word) {
  size_t used = 0;
  int n = std::stoi(word, &used);
  if (used != word.size() || n < 0) throw std::runtime_error("not a line number: " + word);
  return n;
}

class CaseReader {
 public:
  explicit CaseReader(const std::string& name)
      : CaseReader(name, fileContent(kCatalogue / "cases" / (name + ".case"))) {}
  CaseReader(const std::string& name, const std::string& text) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines_.push_back(line);
    c_.name = name;
  }

  Case read() {
    if (lines_.empty()) throw std::runtime_error("empty or missing case file");
    while (at_ < lines_.size()) {
      const std::string line = lines_[at_++];
      if (line.rfind("expect", 0) == 0 && c_.expected.empty()) c_.header.assign(lines_.begin(), lines_.begin() + (at_ - 1));
      try {
        statement(line);
      } catch (const std::exception& e) {
        throw std::runtime_error("line " + std::to_string(at_) + " (" + line + "): " + e.what());
      }
    }
    if (c_.expected.empty()) c_.header = lines_;
    if (c_.point.empty()) throw std::runtime_error("no point");
    if (c_.status < 0) throw std::runtime_error("no status");
    return c_;
  }

 private:
  // The "|" lines that follow a block header, as bytes.
  std::string block(bool crlf) {
    std::string bytes;
    for (; blockFollows(); ++at_) {
      std::string text = lines_[at_].substr(1);
      if (!text.empty() && text[0] == ' ') text.erase(0, 1);
      bool lineEnd;
      bytes += unescape(text, lineEnd);
      if (lineEnd) bytes += crlf ? "\r\n" : "\n";
    }
    return bytes;
  }

  bool blockFollows() const { return at_ < lines_.size() && !lines_[at_].empty() && lines_[at_][0] == '|'; }

  // "HEAD: TEXT" split at the first colon; the blank after it is not part of TEXT.
  static std::pair<std::string, std::string> headAndText(const std::string& line) {
    size_t colon = line.find(':');
    if (colon == std::string::npos) return {line, ""};
    std::string text = line.substr(colon + 1);
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    return {line.substr(0, colon), text};
  }

  void statement(const std::string& line) {
    if (line.empty() || line[0] == '#') return;
    if (line[0] == '|') throw std::runtime_error("a \"|\" line outside a block");
    auto [head, text] = headAndText(line);
    std::vector<std::string> w = wordsOf(head);
    const bool block = line.back() == ':';
    bool crlf = false;
    if (w.size() >= 2 && w.back() == "crlf" && w[w.size() - 2].back() == ',') {
      w.pop_back();
      w.back().pop_back();
      crlf = true;
    }
    const std::string& verb = w.at(0);
    if (verb == "point") c_.point = text;
    else if (verb == "status") c_.status = lineNumber(text);
    else if (verb == "expect") expectation(w, text, block, crlf);
    else if (!c_.expected.empty()) throw std::runtime_error("an edit after the expectations");
    else if (verb == "line" && w.size() == 3) edits(w[1]).replaced[lineNumber(w[2])] = bytes(text);
    else if (verb == "insert" && w.size() == 4 && w[2] == "after")
      edits(w[1]).insertedAfter[lineNumber(w[3])].push_back(block && blockFollows() ? this->block(crlf) : bytes(text));
    else if (verb == "delete" && w.size() == 4 && (w[2] == "line" || w[2] == "lines")) deleteLines(w[1], w[3]);
    else if (verb == "write" && w.size() == 2 && block) {
      c_.written[w[1]] = this->block(crlf);
      c_.steps.push_back(w);
    } else if (((verb == "remove" || verb == "directory" || verb == "read-only") && w.size() == 2) ||
               ((verb == "symlink" || verb == "hardlink") && w.size() == 4 && w[2] == "->") ||
               (verb == "limit" && w.size() == 3 && (w[1] == "open-files" || w[1] == "file-size") && lineNumber(w[2]) >= 0))
      c_.steps.push_back(w);
    else throw std::runtime_error("not a statement of the table");
  }

  static std::string bytes(const std::string& text) {
    bool lineEnd;
    std::string b = unescape(text, lineEnd);
    return lineEnd ? b + "\n" : b;
  }

  LineEdits& edits(const std::string& file) { return c_.lineEdits[file]; }

  void deleteLines(const std::string& file, const std::string& range) {
    size_t dash = range.find('-');
    int first = lineNumber(range.substr(0, dash));
    int last = dash == std::string::npos ? first : range.substr(dash + 1) == "end" ? -1 : lineNumber(range.substr(dash + 1));
    if (last == -1) edits(file).deletedFrom = first;
    for (int n = first; n <= last; ++n) edits(file).replaced[n] = std::nullopt;
  }

  void expectation(const std::vector<std::string>& w, const std::string& text, bool block, bool crlf) {
    if (w.size() == 2 && (w[1] == "empty" || w[1] == "absent" || w[1] == "untouched")) {
      const auto kind = w[1] == "empty" ? Expected::kEmpty : w[1] == "absent" ? Expected::kAbsent : Expected::kUntouched;
      for (const std::string& file : wordsOf(text)) c_.expected.push_back({kind, file, ""});
    } else if (w.size() == 2 && block) {
      c_.expected.push_back({Expected::kText, w[1], this->block(crlf)});
    } else if (w.size() == 5 && w[2] == "as" && w[3] == "in" && text.empty() && !block) {
      if (!fs::is_regular_file(kCatalogue / "expect" / w[4])) throw std::runtime_error("no file expect/" + w[4]);
      c_.expected.push_back({Expected::kSharedFile, w[1], w[4]});
    } else {
      throw std::runtime_error("not an expectation of the table");
    }
  }

  std::vector<std::string> lines_;
  size_t at_ = 0;
  Case c_;
};

// ---------------------------------------------------------------- the working directory

// The file's lines with their ends, edited; line numbers are those of the
// file before the edits.
std::string edited(const std::string& bytes, const LineEdits& e) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < bytes.size();) {
    size_t end = bytes.find('\n', start);
    end = end == std::string::npos ? bytes.size() : end + 1;
    lines.push_back(bytes.substr(start, end - start));
    start = end;
  }
  const int count = static_cast<int>(lines.size());
  for (const auto& [n, text] : e.replaced)
    if (n < 1 || n > count) throw std::runtime_error("no line " + std::to_string(n));
  if (e.deletedFrom > count) throw std::runtime_error("no line " + std::to_string(e.deletedFrom));
  const int kept = e.deletedFrom > 0 ? e.deletedFrom - 1 : count;
  for (const auto& [n, texts] : e.insertedAfter)
    if (n > count) throw std::runtime_error("no line " + std::to_string(n) + " to insert after");
  std::string result;
  auto insertAfter = [&](int n) {
    if (auto it = e.insertedAfter.find(n); it != e.insertedAfter.end())
      for (const std::string& text : it->second) result += text;
  };
  insertAfter(0);
  for (int n = 1; n <= count; ++n) {
    auto it = e.replaced.find(n);
    if (n <= kept) result += it == e.replaced.end() ? lines[n - 1] : it->second.value_or("");
    insertAfter(n);
  }
  return result;
}

void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Writes the base deck with the case's edits into the working directory.
void writeCase(const Case& c, const fs::path& dir) {
  for (const auto& entry : fs::directory_iterator(kCatalogue / "base"))
    fs::copy_file(entry.path(), dir / entry.path().filename());
  for (const auto& step : c.steps) {
    if (step[0] == "remove") fs::remove(dir / step[1]);
    if (step[0] == "write") writeBytes(dir / step[1], c.written.at(step[1]));
  }
  for (const auto& [file, edits] : c.lineEdits) writeBytes(dir / file, edited(fileContent(dir / file), edits));
  for (const auto& step : c.steps) {
    if (step[0] == "directory") fs::remove(dir / step[1]), fs::create_directories(dir / step[1]);
    if (step[0] == "symlink") fs::remove(dir / step[1]), fs::create_symlink(step[3], dir / step[1]);
    if (step[0] == "hardlink") fs::remove(dir / step[1]), fs::create_hard_link(dir / step[3], dir / step[1]);
  }
  for (const auto& step : c.steps)
    if (step[0] == "read-only") makeReadOnly(dir / step[1]);
}

// Lowers a resource limit of the process while it lives; a file grown past
// the file size limit gets a write error, not the signal.
class ResourceLimit {
 public:
  ResourceLimit(int resource, rlim_t value) : resource_(resource) {
    getrlimit(resource_, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = value;
    setrlimit(resource_, &lowered);
    if (resource_ == RLIMIT_FSIZE) signal(SIGXFSZ, SIG_IGN);
  }
  ~ResourceLimit() {
    setrlimit(resource_, &saved_);
    if (resource_ == RLIMIT_FSIZE) signal(SIGXFSZ, SIG_DFL);
  }

 private:
  int resource_;
  rlimit saved_;
};

int runCase(const Case& c, DeckRunner& runner, RunMode mode = RunMode::kRun) {
  bool readOnly = false;
  std::vector<std::unique_ptr<ResourceLimit>> limits;
  for (const auto& step : c.steps) {
    readOnly = readOnly || step[0] == "read-only";
    if (step[0] == "limit")
      limits.push_back(std::make_unique<ResourceLimit>(step[1] == "open-files" ? RLIMIT_NOFILE : RLIMIT_FSIZE,
                                                       static_cast<rlim_t>(std::stoll(step[2]))));
  }
  std::optional<WithoutPermissionOverride> guard;
  if (readOnly) guard.emplace();
  return runner.run({}, mode);
}

// ---------------------------------------------------------------- expectations

// The case's expectations rewritten from a run, in place of the old ones.
void rewriteExpectations(const Case& c, int status, const DeckRunner& runner) {
  std::vector<std::string> out;
  for (const std::string& line : c.header) out.push_back(line.rfind("status:", 0) == 0 ? "status: " + std::to_string(status) : line);
  auto addBlock = [&](const std::string& file, const std::string& bytes) {
    bool crlf;
    std::vector<std::string> lines = blockOf(bytes, crlf);
    out.push_back("expect " + file + (crlf ? ", crlf:" : ":"));
    out.insert(out.end(), lines.begin(), lines.end());
  };
  addBlock("console", runner.console());
  const bool givesStderr =
      std::any_of(c.expected.begin(), c.expected.end(), [](const Expected& e) { return e.file == "stderr"; });
  if (givesStderr) addBlock("stderr", runner.errors());
  std::map<Expected::Kind, std::string> lists;
  for (const Expected& e : c.expected) {
    if (e.kind == Expected::kUntouched) {
      lists[e.kind] += " " + e.file;
      continue;
    }
    if (e.file == "console" || e.file == "stderr") continue;
    if (!runner.exists(e.file)) {
      lists[Expected::kAbsent] += " " + e.file;
      continue;
    }
    const std::string bytes = runner.read(e.file);
    const size_t lineCount = std::count(bytes.begin(), bytes.end(), '\n');
    if (bytes.empty()) {
      lists[Expected::kEmpty] += " " + e.file;
    } else if (e.kind == Expected::kSharedFile && fileContent(kCatalogue / "expect" / e.text) == bytes) {
      out.push_back("expect " + e.file + " as in " + e.text);
    } else if (lineCount > kLongestInlineText) {
      const std::string shared = e.kind == Expected::kSharedFile && e.text == c.name + "." + e.file ? e.text : c.name + "." + e.file;
      writeBytes(kCatalogue / "expect" / shared, bytes);
      out.push_back("expect " + e.file + " as in " + shared);
    } else {
      addBlock(e.file, bytes);
    }
  }
  for (auto [kind, word] : {std::pair{Expected::kEmpty, "empty"}, {Expected::kAbsent, "absent"}, {Expected::kUntouched, "untouched"}})
    if (lists.count(kind)) out.push_back(std::string("expect ") + word + ":" + lists[kind]);
  std::ofstream file(kCatalogue / "cases" / (c.name + ".case"), std::ios::binary | std::ios::trunc);
  for (const std::string& line : out) file << line << "\n";
}

std::string trimmed(std::string text) {
  const char* blanks = " \t\r\f";
  text.erase(0, std::min(text.size(), text.find_first_not_of(blanks)));
  text.erase(text.find_last_not_of(blanks) + 1);
  return text;
}

// Whether the point is one line of the expected console text or files.
bool pointIsExpected(const Case& c) {
  for (const Expected& e : c.expected) {
    const std::string bytes =
        e.kind == Expected::kText ? e.text : e.kind == Expected::kSharedFile ? fileContent(kCatalogue / "expect" / e.text) : "";
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);)
      if (trimmed(line) == trimmed(c.point)) return true;
  }
  return false;
}

std::vector<std::string> caseNames() {
  std::vector<std::string> names;
  if (fs::exists(kCatalogue / "cases"))
    for (const auto& entry : fs::directory_iterator(kCatalogue / "cases"))
      if (entry.path().extension() == ".case") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class BadDeck : public ::testing::TestWithParam<std::string> {};

TEST_P(BadDeck, OutputsMatchThePin) {
  Case c;
  try {
    c = CaseReader(GetParam()).read();
  } catch (const std::exception& e) {
    FAIL() << "cases/" << GetParam() << ".case: " << e.what();
  }
  DeckRunner runner;
  try {
    writeCase(c, runner.dir());
  } catch (const std::exception& e) {
    FAIL() << "cases/" << GetParam() << ".case: " << e.what();
  }
  std::map<std::string, std::string> before;
  for (const Expected& e : c.expected)
    if (e.kind == Expected::kUntouched) before[e.file] = runner.read(e.file);
  const int status = runCase(c, runner);

  if (const char* update = std::getenv("TARNWICK_UPDATE_DECKS")) {
    ASSERT_STREQ(update, "1") << "TARNWICK_UPDATE_DECKS must be 1 (rewrite the expectations) or unset";
    rewriteExpectations(c, status, runner);
    FAIL() << "expectations of cases/" << c.name << ".case rewritten from this run (TARNWICK_UPDATE_DECKS=1): "
           << "review the diff, then run again without TARNWICK_UPDATE_DECKS";
  }
  EXPECT_TRUE(pointIsExpected(c)) << "the point \"" << c.point << "\" is not a line of the expected outputs";
  EXPECT_EQ(status, c.status);
  bool console = false;
  for (const Expected& e : c.expected) {
    const std::string actual = e.file == "console"  ? runner.console()
                               : e.file == "stderr" ? runner.errors()
                                                    : runner.read(e.file);
    console = console || e.file == "console";
    switch (e.kind) {
      case Expected::kText: EXPECT_EQ(actual, e.text) << e.file; break;
      case Expected::kSharedFile: EXPECT_EQ(actual, fileContent(kCatalogue / "expect" / e.text)) << e.file; break;
      case Expected::kEmpty:
        EXPECT_TRUE(runner.exists(e.file)) << e.file << " should be written";
        EXPECT_EQ(actual, "") << e.file;
        break;
      case Expected::kAbsent: EXPECT_FALSE(runner.exists(e.file)) << e.file << " should not exist"; break;
      case Expected::kUntouched: EXPECT_EQ(actual, before[e.file]) << e.file << " should be left as it was"; break;
    }
  }
  EXPECT_TRUE(console) << "the case gives no console text";
}

std::string caseName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(BadDecks, BadDeck, ::testing::ValuesIn(caseNames()), caseName);

// The cases whose run stops because a written file cannot be created or
// written, with the status of a check of their decks. A check creates and
// writes no file, so it cannot meet these faults: it finds no error, unless
// the deck has one that the run does not reach before its write fails.
const std::map<std::string, int> kWritingFaults = {
    {"csv_file_in_missing_directory", 0}, {"full_disk_csv_file", 0}, {"full_disk_link_file", 0},
    {"full_disk_link_file_and_met_hour_skipped", 1}, {"full_disk_message_file", 0}, {"full_disk_report", 0},
    {"full_disk_work1_file", 0}, {"full_disk_work2_file", 0}, {"link_file_in_missing_directory", 0},
    {"message_file_in_missing_directory", 0}, {"message_file_read_only", 0}, {"report_file_read_only", 0},
    {"report_in_missing_directory", 0}, {"report_named_as_a_directory", 0},
    {"work1_file_in_missing_directory", 0}, {"work2_file_in_missing_directory", 0}};

// The cases whose run stops on a value it computed: a check computes no
// hour, so it finds no error.
const std::set<std::string> kComputedFaults = {"pm_period_sum_beyond_single_precision"};

std::string lastLine(const std::string& console) {
  std::istringstream in(console);
  std::string last;
  for (std::string line; std::getline(in, line);)
    if (!trimmed(line).empty()) last = line;
  return last;
}

// tarnwick --check on every case, with no file of the folder changed: a
// case whose run stops gives the same status and the same last console line
// (the stop's reason, or the line before a stop said only in the report or
// the message file); a case whose run ends normally checks with no error.
TEST_P(BadDeck, CheckStopsAsTheRunDoes) {
  Case c;
  try {
    c = CaseReader(GetParam()).read();
  } catch (const std::exception& e) {
    FAIL() << "cases/" << GetParam() << ".case: " << e.what();
  }
  DeckRunner run, check;
  writeCase(c, run.dir());
  writeCase(c, check.dir());
  const int runStatus = runCase(c, run);
  const auto before = check.snapshot();
  const int checkStatus = runCase(c, check, RunMode::kCheck);
  EXPECT_EQ(check.snapshot(), before) << "the check changed the folder";
  if (const auto writing = kWritingFaults.find(c.name); writing != kWritingFaults.end()) {
    EXPECT_EQ(checkStatus, writing->second) << check.console();
    return;
  }
  if (kComputedFaults.count(c.name)) {
    EXPECT_EQ(checkStatus, 0) << check.console();
    return;
  }
  EXPECT_EQ(checkStatus, runStatus) << check.console();
  if (runStatus == 0)
    EXPECT_NE(check.console().find("\n Check: no error found."), std::string::npos) << check.console();
  else
    EXPECT_EQ(lastLine(check.console()), lastLine(run.console())) << check.console();
}

TEST(BadDeckCatalogue, WritingFaultsAreCases) {
  const std::vector<std::string> names = caseNames();
  for (const auto& [name, status] : kWritingFaults)
    EXPECT_TRUE(std::count(names.begin(), names.end(), name)) << "no case " << name;
}

// Without its cases the tests above would be zero tests that pass; a file of
// expect/ that no case names would be checked by none.
TEST(BadDeckCatalogue, HoldsCasesAndOnlyExpectationsTheyName) {
  const std::vector<std::string> names = caseNames();
  EXPECT_FALSE(names.empty()) << "no case in tests/decks/bad/cases";
  std::set<std::string> named;
  for (const std::string& name : names) {
    try {
      for (const Expected& e : CaseReader(name).read().expected)
        if (e.kind == Expected::kSharedFile) named.insert(e.text);
    } catch (const std::exception&) {
    }
  }
  for (const auto& entry : fs::directory_iterator(kCatalogue / "expect"))
    EXPECT_TRUE(named.count(entry.path().filename().string())) << "no case names expect/" << entry.path().filename().string();
  EXPECT_TRUE(fs::is_directory(kCatalogue / "base"));
}

// Every kind of edit writes the working directory it says.
TEST(BadDeckCatalogue, EditsWriteTheFilesTheySay) {
  const std::string table =
      "point: -\nstatus: 1\n"
      "line main.inp 1: 'Quoted\\0name' \\x41\\\\\n"
      "insert main.inp after 0: first\n"
      "insert main.inp after 2:\n| two\n|\n"
      "delete main.inp line 3\n"
      "delete main.inp lines 5-end\n"
      "write met.dat, crlf:\n| a\n| cut\\\n"
      "line met.dat 2: CUT\n"
      "remove tarnk.ctl\n"
      "directory report.out\n"
      "symlink links.out -> main.inp\n"
      "hardlink series.csv -> met.dat\n"
      "read-only met.dat\n"
      "expect console:\n| -\n";
  const Case c = CaseReader("edits", table).read();
  DeckRunner runner;
  writeCase(c, runner.dir());
  const std::vector<std::string> base = [] {
    std::vector<std::string> lines;
    std::istringstream in(fileContent(kCatalogue / "base" / "main.inp"));
    for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
    return lines;
  }();
  ASSERT_GE(base.size(), 5u);
  EXPECT_EQ(runner.read("main.inp"),
            "first\n" + std::string("'Quoted\0name' A\\\n", 17) + base[1] + "two\n\n" + base[3]);
  EXPECT_EQ(runner.read("met.dat"), "a\r\nCUT\n");
  EXPECT_FALSE(runner.exists("tarnk.ctl"));
  EXPECT_TRUE(fs::is_directory(runner.dir() / "report.out"));
  EXPECT_EQ(fs::read_symlink(runner.dir() / "links.out"), "main.inp");
  EXPECT_TRUE(fs::equivalent(runner.dir() / "series.csv", runner.dir() / "met.dat"));
  EXPECT_EQ(fs::status(runner.dir() / "met.dat").permissions() & fs::perms::owner_write, fs::perms::none);
}

// A line number beyond the file, an unknown statement and an edit after the
// expectations are faults of the table, not silently skipped.
TEST(BadDeckCatalogue, FaultsOfTheTableAreReported) {
  const std::string head = "point: -\nstatus: 1\n";
  for (const char* statements : {"line main.inp 999: x\n", "delete main.inp lines 999-end\n",
                                        "insert main.inp after 999: x\n", "lines main.inp 1: x\n",
                                        "expect console:\n| -\nremove met.dat\n", "line main.inp 1: \\q\n",
                                        "line main.inp 1: \\x4\n", "expect report.out as in none.out\n"}) {
    EXPECT_ANY_THROW({
      Case c = CaseReader("fault", head + statements).read();
      DeckRunner runner;
      writeCase(c, runner.dir());
    }) << statements;
  }
}

// A run under a file size limit stops with a write error instead of being
// killed by the signal.
TEST(BadDeckCatalogue, FileSizeLimitGivesAWriteError) {
  const Case c = CaseReader("limit", "point: -\nstatus: 1\nlimit file-size 100\nexpect console:\n| -\n").read();
  DeckRunner runner;
  writeCase(c, runner.dir());
  EXPECT_EQ(runCase(c, runner), 1);
  EXPECT_LE(fs::file_size(runner.dir() / "msg.out"), 100u);
}

// The table's text for bytes reads back as the same bytes.
TEST(BadDeckCatalogue, BlocksReadBackAsTheirBytes) {
  for (const std::string& bytes : {std::string(""), std::string(" A\r\n\r\n"), std::string("a\nb"), std::string("x\r\ny\n"),
                                  std::string("q\\r\0\f\x7f\n", 8), std::string("no end\r\nhere")}) {
    bool crlf;
    std::string back;
    const std::vector<std::string> lines = blockOf(bytes, crlf);
    for (const std::string& line : lines) {
      bool lineEnd;
      back += unescape(line.size() > 1 ? line.substr(2) : "", lineEnd);
      if (lineEnd) back += crlf ? "\r\n" : "\n";
    }
    EXPECT_EQ(back, bytes);
  }
}

}  // namespace
