# aarch64-linux-gnu.cmake - Linux on 64-bit ARM, built with Debian's g++-aarch64-linux-gnu; its
# programs run here under qemu-user (Debian's qemu-user-static).
set(GCD_TARGET_TRIPLET aarch64-linux-gnu)
set(GCD_QEMU qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
