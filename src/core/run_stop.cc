/*
 * Raises every stop as a thrown RunStop; the short form leaves the place empty, which lets
 * withStopPlace fill it in.
 */
#include "core/run_stop.h"

#include <utility>

void stopRun(std::string_view reason) { throw RunStop{std::string(reason), true, "", ""}; }

void stopRun(std::string_view reason, std::string place, std::string said) {
  throw RunStop{std::string(reason), true, std::move(place), std::move(said)};
}

std::string placeOf(const std::string& file, int line) {
  return line > 0 ? file + ":" + std::to_string(line) : file;
}
