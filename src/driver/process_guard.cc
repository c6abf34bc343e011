#include "driver/process_guard.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

void guardProcess() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is fd itself, as every smaller one is open.
    const int opened = open("/dev/null", O_RDWR);
    if (opened > fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
  std::signal(SIGXFSZ, SIG_IGN);
}
