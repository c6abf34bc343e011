#pragma once
struct RunState;
void writeInputEcho(RunState& state);
