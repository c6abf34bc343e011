#pragma once

#include <string>
#include <string_view>

// Text from a user's file or environment as it may be shown on a terminal:
// each control character written as an escape a person can read (\r, \n,
// \t, \0, \e or \xHH), so that no byte of it can move the cursor or clear
// the screen. Other bytes, UTF-8 included, pass unchanged. The records keep
// what was read; this is for standard error and for our own wording.
std::string visibleText(std::string_view text);

// The first control character of `text`, or npos.
std::size_t findControlCharacter(std::string_view text);
