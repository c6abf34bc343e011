#include "core/run_stop.h"

void stopRun(std::string_view reason) { throw RunStop{std::string(reason)}; }
