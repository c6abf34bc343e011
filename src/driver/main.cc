#include <iostream>
#include <memory>

#include "driver/run_driver.h"
#include "driver/run_state.h"

int main() {
  std::ios::sync_with_stdio(false);
  auto state = std::make_unique<RunState>();
  return runTarnwick(*state, std::cout);
}
