#pragma once

#include <string>

// An advisory lock (flock) on an open file, held for as long as the
// descriptor stays open: until the run ends, or until the process dies, when
// the system releases it. No lock file is left behind, and a read-only
// descriptor can hold an exclusive lock, so a read-only folder is no
// obstacle.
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

// Takes the lock on `lock`'s descriptor without waiting: shared (several
// readers) or exclusive (one writer, no reader).
LockOutcome lockWithoutWaiting(const HeldLock& lock, bool shared);
