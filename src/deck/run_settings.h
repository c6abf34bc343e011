#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct DeckDate {
  int year = 0;
  int month = 0;
  int day = 0;
};

// The names of the eight files of the run, as the control file lists them.
struct DeckFileNames {
  std::string message, input, met, work1, work2, output, links, csv;
};

// Everything of the deck that the site file does not give: the job, the
// pollutant, the run period, the met file and the site constants.
struct RunSettings {
  std::string jobTitle;
  std::string runTitle;
  char mode = 'C';                          // C for CO, P for PM
  std::optional<double> molecularWeight;    // CO only; the core takes 28 when not given
  DeckDate start, end;
  std::filesystem::path metFile;
  std::optional<std::array<int, 4>> stations;  // taken from the met file's header when not given
  double ATIM = 60, Z0 = 0, VS = 0, VD = 0;
  std::vector<double> background{0.0};      // one value, or one per hour 1 to 24
  bool includeBackground = true;
  char ruralUrban = 'U';
  bool linkContributions = false;
  std::array<int, 7> weekdayPatterns{1, 1, 1, 1, 1, 1, 1};
  bool weekdayPatternsGiven = false;
  DeckFileNames files;
  // Each setting not given and the value taken for it, in words
  // ("mixing: urban ..."), for the closing lines and the side file.
  std::vector<std::string> defaultsApplied;
};

// Reads the settings object. Relative met file names are taken from baseDir.
RunSettings readRunSettings(const nlohmann::json& settings, const std::string& place,
                            const std::filesystem::path& baseDir);
