# arm-linux-gnueabihf.cmake - Linux on 32-bit ARM (armhf), built with Debian's
# g++-arm-linux-gnueabihf; its programs run here under qemu-user (Debian's qemu-user-static).
# Its char is unsigned, and its C library's time_t was 32 bits wide.
set(GCD_TARGET_TRIPLET arm-linux-gnueabihf)
set(GCD_QEMU qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
