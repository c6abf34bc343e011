/*
 * Keeps the first faults up to the cap and counts the rest: 23 faults give 20 lines and "3 more
 * faults not shown".
 */
#include "deck/deck_error.h"

void DeckFaults::keep(const std::string& fault) {
  if (faults_.size() < kShown)
    faults_.push_back(fault);
  else
    ++further_;
}

void DeckFaults::throwIfAny() const {
  if (faults_.empty()) return;
  std::string text;
  for (const std::string& fault : faults_) text += (text.empty() ? "" : "\n") + fault;
  if (further_ > 0) text += "\n" + std::to_string(further_) + " more faults not shown";
  throw DeckError(text);
}
