// tarnwick-compare: two finished runs of one site, receptor by receptor and
// statistic by statistic, from their summaries.

#include <iostream>
#include <string_view>

#include "compare/compare_program.h"
#include "core/standard_output.h"
#include "driver/command_line.h"

int main(int argc, char** argv) {
  useBinaryStandardOutput();
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::cout << "tarnwick-compare " << kProgramVersion << "\n";
    return 0;
  }
  return runCompareProgram(argc, argv, std::cout, std::cerr);
}
