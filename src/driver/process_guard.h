#pragma once

// Called first in main. A standard descriptor (0, 1, 2) the program was
// started without is opened on /dev/null, so that the first file the run
// opens cannot take its number and receive the console text. SIGXFSZ is
// ignored: a write beyond the process's file-size limit then fails like any
// other write and the run stops naming the file, instead of being killed.
// On Windows the missing descriptor is opened on NUL, and standard output
// is put in binary mode (useBinaryStandardOutput).
void guardProcess();
