#include <iostream>
#include <memory>
#include <string_view>

#include "core/run_state.h"
#include "driver/command_line.h"
#include "driver/run_driver.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  if (argc > 1) return handleCommandLine(argc, argv, std::cout, std::cerr);
  auto state = std::make_unique<RunState>();
  return runTarnwick(*state, std::cout);
}
