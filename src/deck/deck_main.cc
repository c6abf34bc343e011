// tarnwick-deck: writes a deck from a GeoJSON site file, run settings and
// hourly tables.

#include <iostream>
#include <string>
#include <vector>

#include "deck/deck_program.h"

int main(int argc, char** argv) {
  return runDeckProgram(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
