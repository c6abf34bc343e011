#pragma once

struct RunState;

// The records of the main input file before its link section, one reader a
// record, read in this order; the link section that follows is read by
// readLinkSection. A stop found by the later readers takes no place of its
// own: the caller gives it the main input's line (withStopPlace).

// Record 1: title, site constants, receptor count, coordinate scale and feet
// flag, checked. Returns false, with a warning, when the file ends before
// the record is complete (the run then goes straight to its closing lines).
bool readSiteRecord(RunState& state);
// Record 2: the run period, converted to Julian days and echoed to the
// message file.
void readRunPeriod(RunState& state);
// Record 3: the surface and upper-air stations and years that the met data
// file's header must repeat (checkMetHeader).
void readStationRecord(RunState& state);
// Record 4: link-contribution option, background flag, rural/urban switch.
void readOptionsRecord(RunState& state);
// Records 5: one per receptor, scaled to metres as read.
void readReceptors(RunState& state);
// Record 6, the pollutant line: its first 80 characters with " 28" appended
// are read as one record, so a line without a molecular weight takes 28.
void readPollutantLine(RunState& state);
