/*
 * Reads JSON text into a tree of values by recursive descent. One cursor moves forward through the
 * text: the reader looks at the next character, picks the kind of value from it and calls itself
 * for nested arrays and objects. Any fault throws a JsonError at once, so a caller gets a whole
 * tree or none. The tree owns its strings and doesn't depend on the text afterwards.
 */
#include "summary/json_value.h"

#include <cstdlib>
#include <string_view>

#include "format/decimal_number.h"

namespace {

class JsonReader {
 public:
  // Keeps a reference, so the text must outlive the reader.
  explicit JsonReader(const std::string& text) : text_(text) {}

  JsonValue document() {
    JsonValue value = readValue();
    skipBlanks();
    if (at_ != text_.size()) fail("text after the end of the document");
    return value;
  }

 private:
  const std::string& text_;
  size_t at_ = 0;

  [[noreturn]] void fail(const std::string& what) const {
    int line = 1;
    for (size_t i = 0; i < at_ && i < text_.size(); ++i) line += text_[i] == '\n';
    throw JsonError("line " + std::to_string(line) + ": " + what);
  }

  void skipBlanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
      ++at_;
  }

  // Blanks are skipped even when the character doesn't match and false is returned.
  bool take(char c) {
    skipBlanks();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }

  void expect(char c) {
    if (!take(c)) fail(std::string("'") + c + "' expected");
  }

  bool takeWord(const char* word) {
    const std::string w = word;
    // On a mismatch the cursor stays put, so the next word or a number can be tried from the same
    // place.
    if (text_.compare(at_, w.size(), w) != 0) return false;
    at_ += w.size();
    return true;
  }

  std::string readString() {
    expect('"');
    std::string out;
    while (at_ < text_.size() && text_[at_] != '"') {
      char c = text_[at_++];
      if (c == '\\') {
        if (at_ >= text_.size()) break;
        c = text_[at_++];
        // Escaped characters not named here, such as a quote or a backslash, stand for themselves.
        if (c == 'n') c = '\n';
        else if (c == 't') c = '\t';
        else if (c == 'r') c = '\r';
        else if (c == 'b') c = '\b';
        else if (c == 'f') c = '\f';
        else if (c == 'u') {
          if (at_ + 4 > text_.size()) fail("a short \\u escape");
          const long code = std::strtol(text_.substr(at_, 4).c_str(), nullptr, 16);
          at_ += 4;
          // Code points below 0x800 as UTF-8; the summary writes no others.
          if (code < 0x80) {
            c = static_cast<char>(code);
          } else {
            // The lead byte is added here and the second one below with the ordinary characters:
            // 00e9 gives c3, then a9.
            out += static_cast<char>(0xc0 | (code >> 6));
            c = static_cast<char>(0x80 | (code & 0x3f));
          }
        }
      }
      out += c;
    }
    if (at_ >= text_.size()) fail("a string without its closing quote");
    ++at_;
    return out;
  }

  JsonValue readValue() {
    skipBlanks();
    if (at_ >= text_.size()) fail("a value expected, the text ended");
    JsonValue value;
    const char c = text_[at_];
    if (c == '{') {
      value.kind = JsonValue::Kind::Object;
      ++at_;
      // The empty object is handled first because the loop demands a member, which also makes a
      // comma before the closing brace a fault.
      if (take('}')) return value;
      do {
        skipBlanks();
        std::string name = readString();
        expect(':');
        value.members.push_back({std::move(name), readValue()});
      } while (take(','));
      expect('}');
    } else if (c == '[') {
      value.kind = JsonValue::Kind::Array;
      ++at_;
      if (take(']')) return value;
      do value.items.push_back(readValue());
      while (take(','));
      expect(']');
    } else if (c == '"') {
      value.kind = JsonValue::Kind::String;
      value.text = readString();
    } else if (takeWord("true") || takeWord("false")) {
      value.kind = JsonValue::Kind::Boolean;
      // c still holds the first letter, read before takeWord moved the cursor.
      value.boolean = c == 't';
    } else if (takeWord("null")) {
      value.kind = JsonValue::Kind::Null;
    } else {
      const size_t length = leadingNumber(std::string_view(text_).substr(at_), value.number);
      if (length == 0) fail("a value expected");
      value.kind = JsonValue::Kind::Number;
      at_ += length;
    }
    return value;
  }
};

}  // namespace

const JsonValue* JsonValue::member(const std::string& name) const {
  // With duplicate names the first in file order wins.
  for (const auto& [key, value] : members)
    if (key == name) return &value;
  return nullptr;
}

JsonValue parseJson(const std::string& text) { return JsonReader(text).document(); }
