# linux-cross.cmake - shared by the toolchain files of the other Linux targets, each of which sets
# GCD_TARGET_TRIPLET (and GCD_QEMU when this machine cannot run the target's programs) first.
#
# Debian's cross compiler and the C library it brings under /usr/<triplet>. Every program, the
# test programs too, links the C++ runtime statically as gcd does, so that running one needs only
# the target's C library.
set(CMAKE_SYSTEM_NAME Linux)
string(REGEX MATCH "^[^-]+" CMAKE_SYSTEM_PROCESSOR "${GCD_TARGET_TRIPLET}")

set(CMAKE_C_COMPILER ${GCD_TARGET_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${GCD_TARGET_TRIPLET}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${GCD_TARGET_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libstdc++ -static-libgcc")
