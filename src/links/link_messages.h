#pragma once

#include <string>

struct Link;

// "link 3", or "link 3 (number 12)" when the link's number is not its
// position in the link section: how messages name a link.
std::string linkName(const Link& link, int position);

// A real in a message: as few digits as show its single-precision value.
std::string messageNumber(float value);
