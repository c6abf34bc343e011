/*
 * Declares the link reading calls, made per pass, day and hour.
 */
#pragma once

struct RunState;

void beginLinkPass(RunState& state);
void beginLinkDay(RunState& state);
void readLinkHour(RunState& state, int julianDay, int hour);
