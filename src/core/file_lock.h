#pragma once

#include <string>

// A lock on an open file, held for as long as the descriptor stays open:
// until the run ends, or until the process dies, when the system releases
// it. No lock file is left behind, and a read-only descriptor can hold an
// exclusive lock, so a read-only folder is no obstacle. On POSIX systems it
// is advisory (flock). Windows locks are mandatory, so there the lock is on
// one byte far past the end of the file, where no write of any program goes:
// other programs (and the run's own streams) still read and write the file.
class HeldLock {
 public:
  HeldLock() = default;
  explicit HeldLock(int descriptor) : descriptor_(descriptor) {}
  HeldLock(HeldLock&& other) noexcept : descriptor_(other.descriptor_) { other.descriptor_ = -1; }
  HeldLock& operator=(HeldLock&& other) noexcept;
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  ~HeldLock();

  int descriptor() const { return descriptor_; }

 private:
  int descriptor_ = -1;
};

enum class LockOutcome {
  kTaken,
  kBusy,           // another process holds a lock that excludes ours
  kNotSupported,   // the file system keeps no locks (ENOLCK, some network file systems)
  kNotNeeded,      // a character device (/dev/null may take several files)
};

// Opens `name` to hold a lock on it, not inherited by child processes: for
// reading, or for writing, created when missing and never truncated. The
// descriptor is negative when the file cannot be opened (errno says why).
HeldLock openForLock(const std::string& name, bool write);

// Takes the lock on `lock`'s descriptor without waiting: shared (several
// readers) or exclusive (one writer, no reader).
LockOutcome lockWithoutWaiting(const HeldLock& lock, bool shared);
