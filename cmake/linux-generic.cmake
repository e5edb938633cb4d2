# linux-generic.cmake - the generic tarball's program built on the oldest system it is for,
# Debian 11 (bullseye): that release's g++ 10, C library (glibc 2.31) and C++ library, from a
# bullseye root that tools/fresh-root makes in the build folder on the first configure. This
# machine's CMake, make and binutils drive them, so the program asks the C library for no symbol
# newer than 2.31 without any link glue of its own.
if(NOT GCD_GENERIC_ROOT)
  set(GCD_GENERIC_ROOT ${CMAKE_BINARY_DIR}/bullseye-root CACHE PATH
      "A Debian 11 root with its g++, as tools/fresh-root makes it")
endif()
# try_compile's projects read this file again, each in a folder of its own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GCD_GENERIC_ROOT)

if(NOT EXISTS ${GCD_GENERIC_ROOT}/usr/bin/g++-10)
  set(fresh_root ${CMAKE_CURRENT_LIST_DIR}/../tools/fresh-root)
  # The root's links into its own /usr/lib are absolute, which --sysroot would follow on this
  # machine: each is made relative.
  set(install_compiler "apt-get update -q && apt-get install -y -q --no-install-recommends g++ \
&& find /usr/lib /usr/lib64 -xdev -type l -lname '/*' \
-exec sh -c 'for link; do ln -sfr \"$(readlink \"$link\")\" \"$link\"; done' links {} +")
  message(STATUS "Making a Debian 11 root with its g++ in ${GCD_GENERIC_ROOT}")
  execute_process(COMMAND rm -rf --one-file-system ${GCD_GENERIC_ROOT})
  execute_process(COMMAND ${fresh_root} make bullseye ${GCD_GENERIC_ROOT} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "no Debian 11 root could be made (the line above says why)")
  endif()
  execute_process(COMMAND ${fresh_root} run ${GCD_GENERIC_ROOT} "${install_compiler}"
                  OUTPUT_VARIABLE log ERROR_VARIABLE log RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "apt could not install g++ in the Debian 11 root:\n${log}")
  endif()
endif()

set(CMAKE_SYSROOT ${GCD_GENERIC_ROOT})
set(CMAKE_CXX_COMPILER ${GCD_GENERIC_ROOT}/usr/bin/g++-10)
# The root's binutils load libraries that only the root has: this machine's archive, strip and
# read the objects instead (g++ already finds this machine's as and ld on PATH).
foreach(tool IN ITEMS ar ranlib strip objcopy objdump nm readelf addr2line ld)
  string(TOUPPER ${tool} variable)
  if(tool STREQUAL "ld")
    set(variable LINKER)
  endif()
  find_program(CMAKE_${variable} ${tool} NO_CMAKE_FIND_ROOT_PATH REQUIRED)
endforeach()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
