#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

// What tarnwick-map is asked to draw.
struct MapRequest {
  std::filesystem::path directory = ".";  // the run (-C DIR), where the picture is written
  std::string show;                        // --show STAT: a statistic of the run's summary
  std::optional<double> limit;             // --limit VALUE: a standard's value
  std::optional<std::pair<std::string, std::string>> compare;  // --compare A B
  bool html = false;  // --html: tarnwick-map.html, every receptor's hours, in place of the picture
};

// Reads the finished run in the directory, writes tarnwick-map.svg there and
// says where it is; with --compare, draws the change from run A to run B as
// tarnwick-map-compare.svg in the directory; with --html, the page of every
// receptor's hours, tarnwick-map.html. Returns 0, or 1 after a message
// on err.
int runMapProgram(const MapRequest& request, std::ostream& out, std::ostream& err);
int runMapProgram(const std::filesystem::path& directory, std::ostream& out, std::ostream& err);

// Reads the command line into the request. Returns the exit status when the
// program ends here (0 after --help or --version, 2 for a usage error).
std::optional<int> readMapCommandLine(int argc, char** argv, MapRequest& request, std::ostream& out,
                                      std::ostream& err);
