#include "driver/process_guard.h"

#include <fcntl.h>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <csignal>

#ifdef _WIN32

void guardProcess() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (_get_osfhandle(fd) >= 0) continue;  // -1 or -2: no handle behind the descriptor
    const int opened = _open("NUL", _O_RDWR | _O_BINARY);
    if (opened >= 0 && opened != fd) {
      _dup2(opened, fd);
      _close(opened);
    }
  }
  // The records on standard output end their lines with LF alone, as the
  // written files do: text mode would make every LF a CR LF.
  _setmode(1, _O_BINARY);
}

#else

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

#endif
