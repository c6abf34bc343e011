/*
 * Declares the link geometry step, which takes the run state by mutable reference.
 */
#pragma once

struct RunState;

void computeLinkGeometry(RunState& state);
