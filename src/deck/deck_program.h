#pragma once

#include <ostream>
#include <string>
#include <vector>

// tarnwick-deck with its arguments (without the program name). Returns 0
// after writing the deck, 1 after a fault in the user's files (nothing
// written), 2 for a usage error.
int runDeckProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
