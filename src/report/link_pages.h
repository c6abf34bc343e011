#pragma once
struct RunState;

// Before the first pass: the detailed link file's pages are wanted, and the
// first table starts a new page.
void prepareLinkPages(RunState& state);

// The hour's link table (and, for CO, the queue link signal table) in the
// detailed link file. Tier 1 writes the first processed hour only; tier 2
// the first 168 hours, or up to hour 24 of the run's last day. Called for
// every processed hour after the queue model; does nothing once done.
void writeLinkPages(RunState& state);
