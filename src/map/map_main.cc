// tarnwick-map: draws the site and the results of a finished run as an SVG
// picture. Run it in the run's working directory, or name it with -C DIR.

#include <iostream>
#include <string_view>

#include "driver/command_line.h"
#include "map/map_program.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "-C") return runMapProgram(argv[2], std::cout, std::cerr);
  if (argc > 1) {
    const std::string_view arg = argv[1];
    if (argc == 2 && (arg == "--help" || arg == "-h")) {
      std::cout << "Usage: tarnwick-map [-C DIR]\n\nRun in the working directory of a finished tarnwick run, or name\n"
                   "it with -C DIR. Reads tarnk.ctl, the main input file, the met data file and the\n"
                   "hourly CSV POS file, and writes tarnwick-map.svg: the links and receptors to scale,\n"
                   "the receptors coloured by their highest hourly total, and the hourly totals at the\n"
                   "highest receptor.\n";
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
