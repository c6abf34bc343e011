#pragma once

struct RunState;

// Reads the link section of the main input file and writes the first and
// second intermediate files.
void readLinkSection(RunState& state, int startYear2, int startYear4);
