#pragma once

struct RunState;

// Reads the main input file from record 1 through the pollutant line, with
// the progress pairs at their places; the link section that follows is read
// by readLinkSection. Returns false when the file ends before record 1 is
// complete (the run then goes straight to its closing lines).
bool readMainInput(RunState& state);
