// tarnwick-map: draws the site and the results of a finished run as an SVG
// picture. Run it in the run's working directory.

#include <iostream>
#include <string_view>

#include "driver/command_line.h"
#include "map/map_program.h"

int main(int argc, char** argv) {
  if (argc > 1) {
    const std::string_view arg = argv[1];
    if (argc == 2 && (arg == "--help" || arg == "-h")) {
      std::cout << "Usage: tarnwick-map\n\nRun in the working directory of a finished tarnwick run. Reads\n"
                   "tarnk.ctl, the main input file, the met data file and the hourly CSV POS file, and\n"
                   "writes tarnwick-map.svg: the links and receptors to scale, the receptors coloured\n"
                   "by their highest hourly total, and the hourly totals at the highest receptor.\n";
      return 0;
    }
    if (argc == 2 && arg == "--version") {
      std::cout << "tarnwick-map " << kProgramVersion << "\n";
      return 0;
    }
    std::cerr << "tarnwick-map: unexpected argument '" << arg << "' (try --help)\n";
    return 2;
  }
  return runMapProgram(".", std::cout, std::cerr);
}
