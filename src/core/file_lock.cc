/*
 * Opens a file by name and tries once to lock it, with one version for Windows and one for POSIX
 * systems. openForLock yields a HeldLock that owns the descriptor, and lockWithoutWaiting only
 * borrows it. Closing the descriptor gives the lock up, so the HeldLock must live as long as the
 * lock is needed.
 */
#include "core/file_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <sys/file.h>
#endif

#include <cerrno>

HeldLock& HeldLock::operator=(HeldLock&& other) noexcept {
  if (this != &other) {
    if (descriptor_ >= 0) close(descriptor_);
    descriptor_ = other.descriptor_;
    // Leaves the source at -1, so its destructor does not close the descriptor moved here.
    other.descriptor_ = -1;
  }
  return *this;
}

HeldLock::~HeldLock() {
  if (descriptor_ >= 0) close(descriptor_);
}

#ifdef _WIN32

namespace {

// The locked byte: the last offset a file system takes, which no file reaches.
constexpr DWORD kLockedByteLow = 0xFFFFFFFE, kLockedByteHigh = 0x7FFFFFFF;

}  // namespace

HeldLock openForLock(const std::string& name, bool write) {
  const int flags = write ? (_O_WRONLY | _O_CREAT) : _O_RDONLY;
  return HeldLock(_open(name.c_str(), flags | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE));
}

LockOutcome lockWithoutWaiting(const HeldLock& lock, bool shared) {
  const HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(lock.descriptor()));
  if (file == INVALID_HANDLE_VALUE) return LockOutcome::kNotSupported;
  if (GetFileType(file) == FILE_TYPE_CHAR) return LockOutcome::kNotNeeded;
  OVERLAPPED place{};
  place.Offset = kLockedByteLow;
  place.OffsetHigh = kLockedByteHigh;
  const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (shared ? 0 : LOCKFILE_EXCLUSIVE_LOCK);
  if (LockFileEx(file, flags, 0, 1, 0, &place)) return LockOutcome::kTaken;
  if (GetLastError() == ERROR_LOCK_VIOLATION) return LockOutcome::kBusy;
  return LockOutcome::kNotSupported;
}

#else

HeldLock openForLock(const std::string& name, bool write) {
  const int flags = write ? (O_WRONLY | O_CREAT) : O_RDONLY;
  // O_NONBLOCK keeps the open itself from waiting, as it would on a FIFO with no process at its
  // other end.
  return HeldLock(open(name.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666));
}

LockOutcome lockWithoutWaiting(const HeldLock& lock, bool shared) {
  struct stat info;
  // A failed fstat falls through to flock: descriptor -1 fails both with EBADF and ends as
  // kNotSupported.
  if (fstat(lock.descriptor(), &info) == 0 && S_ISCHR(info.st_mode)) return LockOutcome::kNotNeeded;
  int result;
  do {
    result = flock(lock.descriptor(), (shared ? LOCK_SH : LOCK_EX) | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) return LockOutcome::kTaken;
  if (errno == EWOULDBLOCK) return LockOutcome::kBusy;
  return LockOutcome::kNotSupported;  // ENOLCK, or a file system without flock (EINVAL)
}

#endif
