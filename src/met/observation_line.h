#pragma once

#include <string>

#include "met/observation_columns.h"
#include "tables/csv_records.h"

// A value as the met data file's field will hold it: rounded to the field's
// decimals (as the file is written, the exact binary value rounded, a tie to
// the even digit).
double written(double value, int decimals);

// The cells of one line of observations, each read as its column says, and
// every fault told with the file, the line and the column (MetError).
class ObservationLine {
 public:
  ObservationLine(const CsvRecord& record, const ObservationHeader& header, const std::string& fileName);

  std::string where(const ObservationColumn& column) const;
  std::string where(Quantity q) const;

  // The cell as written; a blank cell is refused.
  const std::string& text(Quantity q) const;
  // The cell as a number, in its column's unit.
  double number(Quantity q) const;
  // The cell as a whole number from low to high.
  int whole(Quantity q, int low, int high) const;
  // The cell in the file's unit, rounded to the field's decimals, within the
  // range the engine accepts (`aboveLow`: the low limit itself is outside).
  double fileValue(Quantity q, int decimals, double low, double high, const char* fileUnit,
                   bool aboveLow = false) const;

 private:
  const CsvRecord& record_;
  const ObservationHeader& header_;
  std::string place_;
};
