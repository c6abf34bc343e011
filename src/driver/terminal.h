#pragma once

// Standard error is a terminal that can show the progress line (drawn again
// in place with a carriage return and an erase-line sequence). On Windows,
// a console that takes those sequences once its virtual-terminal mode is
// turned on; an older console shows no progress line.
bool progressTerminal();

// Standard output and standard error are one terminal: console lines must
// take the progress line off the screen before they are written.
bool outputSharesTheTerminal();
