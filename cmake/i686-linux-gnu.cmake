# i686-linux-gnu.cmake - Linux on 32-bit x86, built with Debian's g++-i686-linux-gnu; this machine
# runs its programs itself, with the C library of Debian's i386 architecture.
set(GCD_TARGET_TRIPLET i686-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
