# Linux ARM64 with Debian's cross compiler (g++-aarch64-linux-gnu) and
# Highway for arm64 through multiarch (libhwy-dev:arm64). The programs and
# the tests built with it run on this machine under qemu-user: CTest runs
# each test program through CMAKE_CROSSCOMPILING_EMULATOR.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Packages are looked up in the arm64 multiarch folders (lib/aarch64-linux-gnu)
# by CMAKE_LIBRARY_ARCHITECTURE, so the build machine's x86-64 Highway is
# never taken.

# The emulator takes arm64's C library from the multiarch folders
# (libc6:arm64, which Highway's arm64 package brings), not from the cross
# compiler's tree: qemu's -L /usr/aarch64-linux-gnu would pair the cross
# tree's dynamic loader with the multiarch C library, a mismatch under which
# starting a thread hangs. QEMU_CPU chooses the emulated processor (qemu's
# own default, `max`, has SVE2).
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
