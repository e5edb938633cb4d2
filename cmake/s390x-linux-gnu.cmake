# s390x-linux-gnu.cmake - Linux on 64-bit big-endian IBM Z, built with Debian's
# g++-s390x-linux-gnu; its programs run here under qemu-user (Debian's qemu-user-static).
set(GCD_TARGET_TRIPLET s390x-linux-gnu)
set(GCD_QEMU qemu-s390x-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
