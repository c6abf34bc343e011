// tarnwick-map: draws the site and the results of a finished run as an SVG
// picture. Run it in the run's working directory, or name it with -C DIR.

#include <iostream>

#include "core/standard_output.h"
#include "map/map_program.h"

int main(int argc, char** argv) {
  useBinaryStandardOutput();
  MapRequest request;
  if (const auto status = readMapCommandLine(argc, argv, request, std::cout, std::cerr)) return *status;
  return runMapProgram(request, std::cout, std::cerr);
}
