#pragma once

#include <string>

struct RunState;

// The "Model Results" section, written once after the main pass: each
// receptor's highest hourly concentration in blocks of ten receptors, then
// the receptor with the highest concentration of the run.
void writeHourlyResults(RunState& state);

// "REC1" .. "REC60", left-aligned in five characters.
std::string receptorLabel(int receptor);
