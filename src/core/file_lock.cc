#include "core/file_lock.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

HeldLock& HeldLock::operator=(HeldLock&& other) noexcept {
  if (this != &other) {
    if (descriptor_ >= 0) close(descriptor_);
    descriptor_ = other.descriptor_;
    other.descriptor_ = -1;
  }
  return *this;
}

HeldLock::~HeldLock() {
  if (descriptor_ >= 0) close(descriptor_);
}

LockOutcome lockWithoutWaiting(const HeldLock& lock, bool shared) {
  struct stat info;
  if (fstat(lock.descriptor(), &info) == 0 && S_ISCHR(info.st_mode)) return LockOutcome::kNotNeeded;
  int result;
  do {
    result = flock(lock.descriptor(), (shared ? LOCK_SH : LOCK_EX) | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) return LockOutcome::kTaken;
  if (errno == EWOULDBLOCK) return LockOutcome::kBusy;
  return LockOutcome::kNotSupported;  // ENOLCK, or a file system without flock (EINVAL)
}
