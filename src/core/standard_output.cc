/*
 * Sets standard output to binary on Windows; elsewhere does nothing.
 */
#include "core/standard_output.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <cstdio>

void useBinaryStandardOutput() { _setmode(_fileno(stdout), _O_BINARY); }

#else

void useBinaryStandardOutput() {}

#endif
