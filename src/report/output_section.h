#pragma once
struct RunState;
// The output section: its "Preparing output tables..." lines, the
// output-section clock reading, banner, notes and tables.
void writeOutputSection(RunState& state);
