#pragma once

#include <stdexcept>
#include <string>
#include <vector>

struct JsonMember;

// A JSON value as the summary file holds it, read by a small reader of our
// own (the programs use no library beyond the standard one).
struct JsonValue {
  enum class Kind { Null, Boolean, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<JsonValue> items;                             // Array
  std::vector<JsonMember> members;  // Object, in file order

  // The member of an object by its name; null when there is none.
  const JsonValue* member(const std::string& name) const;
};

// One name and value of an object. A struct of its own, not a std::pair,
// because a pair needs its parts complete where JsonValue is still being
// declared.
struct JsonMember {
  std::string name;
  JsonValue value;
};

// A fault in JSON text: what is wrong and on which line.
struct JsonError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The one value of a JSON text; anything else after it is a fault.
JsonValue parseJson(const std::string& text);
