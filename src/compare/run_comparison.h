#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "summary/summary_table.h"

// Two runs of one site, A (say the no-build case) and B (a build case),
// compared receptor by receptor and statistic by statistic.

struct ComparedValue {
  int receptor = 0;
  std::string name;  // the receptor's name in A
  std::string statistic;
  double a = 0, b = 0;
  std::string aPrinted, bPrinted;   // as each report prints the value
  double difference = 0;            // B - A
  std::optional<double> percent;    // 100 (B - A) / A; none where A is 0
};

struct Comparison {
  std::string pollutant, unit;
  std::vector<std::string> warnings;  // run periods or met files that differ
  std::vector<ComparedValue> values;  // the largest increase first
};

// Runs that cannot be compared: receptors that differ in number or in
// position, or another pollutant. The message says what differs.
struct ComparisonRefused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

Comparison compareRuns(const RunSummary& a, const RunSummary& b);
