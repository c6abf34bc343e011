// tarnwick-met: writes the met data file from hourly observations.

#include <iostream>
#include <string>
#include <vector>

#include "core/standard_output.h"
#include "met/met_program.h"

int main(int argc, char** argv) {
  useBinaryStandardOutput();
  return runMetProgram(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
