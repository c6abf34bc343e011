#pragma once
struct RunState;
// Before the first pass: the detailed link file's pages are wanted.
void prepareLinkPages(RunState& state);
void writeLinkPages(RunState& state);
