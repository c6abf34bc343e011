/*
 * Tells whether standard error can take a redrawn progress line and whether standard output shows
 * on the same terminal, asking the console API on Windows and the file descriptors elsewhere.
 */
#include "driver/terminal.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef _WIN32

namespace {

bool isConsole(DWORD which) {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

}  // namespace

bool progressTerminal() {
  const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (!GetConsoleMode(err, &mode)) return false;
  return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
         SetConsoleMode(err, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

bool outputSharesTheTerminal() { return isConsole(STD_OUTPUT_HANDLE) && isConsole(STD_ERROR_HANDLE); }

#else

bool progressTerminal() { return isatty(2) != 0; }

bool outputSharesTheTerminal() {
  struct stat out {}, err {};
  // st_rdev identifies the terminal device, so two descriptors opened separately on one terminal
  // still compare equal.
  return isatty(1) && fstat(1, &out) == 0 && fstat(2, &err) == 0 && out.st_rdev == err.st_rdev;
}

#endif
