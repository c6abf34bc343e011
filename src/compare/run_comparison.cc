/*
 * Pairs the rows of run A with those of run B by receptor number and statistic, and works out the
 * change from A to B. Differing pollutants or receptors throw before any row is read, while
 * differing periods or met checksums only add warnings. The pairs end up ordered by signed
 * difference, so the largest decreases come last.
 */
#include "compare/run_comparison.h"

#include <algorithm>

#include "format/decimal_number.h"

namespace {

// "at (16.00, -16.00) m": where a receptor is, as the input echo prints it.
std::string position(const SummaryReceptor& r, const std::string& unit) {
  return "at (" + fixedPointText(r.x, 2) + ", " + fixedPointText(r.y, 2) + ") " + unit;
}

void refuseDifferentRuns(const RunSummary& a, const RunSummary& b) {
  if (a.pollutant != b.pollutant)
    throw ComparisonRefused("the runs are of different pollutants: " + a.pollutant + " in A, " + b.pollutant + " in B");
  if (a.receptors.size() != b.receptors.size())
    throw ComparisonRefused("the runs have different numbers of receptors: " + std::to_string(a.receptors.size()) +
                            " in A, " + std::to_string(b.receptors.size()) + " in B");
  for (size_t i = 0; i < a.receptors.size(); ++i) {
    // Positions are compared as printed text, so coordinates that round to the same two decimals
    // match (16.001 and 16.004 are both 16.00), while a different unit is refused.
    const std::string inA = position(a.receptors[i], a.coordinateUnit);
    const std::string inB = position(b.receptors[i], b.coordinateUnit);
    if (inA != inB)
      throw ComparisonRefused("receptor " + std::to_string(i + 1) + " is " + inA + " in A and " + inB + " in B");
  }
}

std::vector<std::string> differences(const RunSummary& a, const RunSummary& b) {
  std::vector<std::string> warnings;
  if (a.startDate != b.startDate || a.endDate != b.endDate)
    warnings.push_back("the run periods differ: " + a.startDate + " to " + a.endDate + " in A, " + b.startDate +
                       " to " + b.endDate + " in B");
  if (a.metChecksum != b.metChecksum)
    warnings.push_back("the met data files differ: SHA-256 " + a.metChecksum.substr(0, 12) + "... in A, " +
                       b.metChecksum.substr(0, 12) + "... in B");
  return warnings;
}

}  // namespace

Comparison compareRuns(const RunSummary& a, const RunSummary& b) {
  refuseDifferentRuns(a, b);
  Comparison comparison;
  comparison.pollutant = a.pollutant;
  comparison.unit = a.unit;
  comparison.warnings = differences(a, b);
  for (const SummaryRow& rowA : a.rows) {
    // A row of A without a counterpart in B is left out, and since only A's rows are walked, so is
    // a row found only in B.
    const SummaryRow* rowB = b.find(rowA.receptor, rowA.statistic);
    if (!rowB) continue;
    ComparedValue v;
    v.receptor = rowA.receptor;
    // Receptor numbers count from 1, so receptor 1 is element 0.
    v.name = a.receptors[rowA.receptor - 1].name;
    v.statistic = rowA.statistic;
    v.a = rowA.value;
    v.b = rowB->value;
    v.aPrinted = rowA.printed;
    v.bPrinted = rowB->printed;
    v.difference = v.b - v.a;
    // A = 40 and B = 50 give 25 percent; with A = 0 percent stays empty.
    if (v.a != 0) v.percent = 100 * v.difference / v.a;
    comparison.values.push_back(v);
  }
  // The largest increase first; equal changes keep the summary's order.
  std::stable_sort(comparison.values.begin(), comparison.values.end(),
                   [](const ComparedValue& x, const ComparedValue& y) { return x.difference > y.difference; });
  return comparison;
}
