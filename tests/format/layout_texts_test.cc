// Every layout text of the program parses. A layout is parsed only when it
// is first written, so a malformed one in a rarely written message would
// otherwise go unseen until a run reaches it. The texts are collected from
// the sources themselves, so a layout added anywhere is checked with no list
// to keep up to date.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "format/layout_writer.h"

namespace {

namespace fs = std::filesystem;

struct Token {
  enum class Kind { Name, Text, Mark };
  Kind kind;
  std::string text;  // Text: adjacent string literals joined, escapes kept as written
  int line;
};

// The tokens of a C++ source that matter here: names, string literals
// (adjacent ones joined, as the compiler joins them) and single marks.
// Comments, character literals and numbers' digits are passed over.
std::vector<Token> tokensOf(const std::string& source) {
  std::vector<Token> tokens;
  int line = 1;
  const auto isNameChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  for (size_t i = 0; i < source.size();) {
    const char c = source[i];
    if (c == '\n') ++line;
    if (source.compare(i, 2, "//") == 0) {
      i = source.find('\n', i);
    } else if (source.compare(i, 2, "/*") == 0) {
      const size_t end = source.find("*/", i) + 2;
      for (; i < end; ++i) line += source[i] == '\n';
    } else if (c == '"' || c == '\'') {
      std::string literal;
      for (++i; source[i] != c; ++i) {
        if (source[i] == '\\') literal += source[i++];
        literal += source[i];
      }
      ++i;
      if (c == '\'') continue;
      if (!tokens.empty() && tokens.back().kind == Token::Kind::Text) tokens.back().text += literal;
      else tokens.push_back({Token::Kind::Text, literal, line});
    } else if (isNameChar(c)) {
      const size_t start = i;
      while (i < source.size() && isNameChar(source[i])) ++i;
      tokens.push_back({Token::Kind::Name, source.substr(start, i - start), line});
    } else {
      if (c != ' ' && c != '\n' && c != '\t' && c != '\r') tokens.push_back({Token::Kind::Mark, {c}, line});
      ++i;
    }
    if (i == std::string::npos) break;
  }
  return tokens;
}

bool endsWithLayout(const std::string& name) { return name.ends_with("Layout"); }

struct LayoutText {
  std::string where;  // file:line
  std::string text;
};

// The layout texts of one source: every text that starts with '(' and the
// first text given to a function or name ending in "Layout" (writeLayout,
// writeMessageLayout, a kRecordLayout = ...), whatever it starts with.
std::vector<LayoutText> layoutsIn(const std::string& source, const std::string& fileName) {
  std::vector<LayoutText> layouts;
  const std::vector<Token> tokens = tokensOf(source);
  struct Bracket {
    bool layoutCall;
    bool textSeen = false;
  };
  std::vector<Bracket> open;
  for (size_t t = 0; t < tokens.size(); ++t) {
    const Token& token = tokens[t];
    const Token* before = t > 0 ? &tokens[t - 1] : nullptr;
    if (token.kind == Token::Kind::Mark) {
      if (token.text == "(" || token.text == "{")
        open.push_back({token.text == "(" && before && before->kind == Token::Kind::Name &&
                        endsWithLayout(before->text)});
      else if ((token.text == ")" || token.text == "}") && !open.empty())
        open.pop_back();
      continue;
    }
    if (token.kind != Token::Kind::Text) continue;
    bool layout = token.text.starts_with('(');
    if (!open.empty() && open.back().layoutCall && !open.back().textSeen) {
      open.back().textSeen = true;
      layout = true;
    }
    if (before && before->text == "=" && t >= 2 && endsWithLayout(tokens[t - 2].text)) layout = true;
    if (layout) layouts.push_back({fileName + ":" + std::to_string(token.line), token.text});
  }
  return layouts;
}

std::vector<LayoutText> programLayouts() {
  std::vector<LayoutText> layouts;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(TARNWICK_SOURCE_DIR) / "src")) {
    const fs::path& path = entry.path();
    if (!entry.is_regular_file() || (path.extension() != ".cc" && path.extension() != ".h")) continue;
    std::ifstream in(path, std::ios::binary);
    std::stringstream source;
    source << in.rdbuf();
    for (LayoutText& layout : layoutsIn(source.str(), fs::relative(path, TARNWICK_SOURCE_DIR).string()))
      layouts.push_back(std::move(layout));
  }
  return layouts;
}

TEST(LayoutTexts, EveryLayoutOfTheProgramParses) {
  const std::vector<LayoutText> layouts = programLayouts();
  // The report, link file, CSV file and messages are written with well over
  // a hundred layouts: fewer found means the sources were not read.
  EXPECT_GT(layouts.size(), 100u);
  for (const LayoutText& layout : layouts) {
    try {
      checkLayout(layout.text);
    } catch (const std::invalid_argument& fault) {
      ADD_FAILURE() << layout.where << ": " << fault.what();
    }
  }
}

TEST(LayoutTexts, FoundWhereverTheyAreWritten) {
  const std::string source =
      "writeLayout(out, \"(1X,\" // a comment \"(\n"
      "  \"I3)\", {n, 'x', \"text\"});\n"
      "stopWithLayout(files, \"1X,I3)\", \"reason (1)\");\n"
      "if (name == \"(A\") writeLine(\"plain\");\n"
      "constexpr const char* kLineLayout = \"A\" /* \"(\" */ \"9)\";\n";
  std::vector<std::string> found;
  for (const LayoutText& layout : layoutsIn(source, "f.cc")) found.push_back(layout.where + " " + layout.text);
  EXPECT_EQ(found, (std::vector<std::string>{"f.cc:1 (1X,I3)", "f.cc:3 1X,I3)", "f.cc:4 (A", "f.cc:5 A9)"}));
}

}  // namespace
