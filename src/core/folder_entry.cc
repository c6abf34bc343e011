#include "core/folder_entry.h"

#include <sys/stat.h>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <cerrno>

#ifdef _WIN32

// Windows has no search permission of its own: a folder that exists can be
// entered.
int cannotEnter(const std::filesystem::path& directory) {
  struct _stat64 folder;
  if (_wstat64(directory.c_str(), &folder) != 0) return errno;
  if ((folder.st_mode & _S_IFDIR) == 0) return ENOTDIR;
  return 0;
}

#else

int cannotEnter(const std::filesystem::path& directory) {
  struct stat folder;
  if (stat(directory.c_str(), &folder) != 0) return errno;
  if (!S_ISDIR(folder.st_mode)) return ENOTDIR;
  if (access(directory.c_str(), X_OK) != 0) return errno;
  return 0;
}

#endif
