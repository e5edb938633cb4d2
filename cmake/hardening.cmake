# hardening.cmake - the optimised builds hardened as Debian hardens its packages.
#
# Every optimised build (Release, the default, RelWithDebInfo and MinSizeRel) gets the flags that
# Debian's `DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags` gives for amd64: the strong
# stack protector, _FORTIFY_SOURCE=2, a position-independent program, read-only relocations bound
# at start-up, and the format checks. They go on gcd_build_flags (cmake/build_flags.cmake), which
# the project's own targets link, after CXXFLAGS and LDFLAGS from the environment on each command
# line. The sanitizer, fuzz and coverage builds instrument the code themselves and are left
# without the stack protector, _FORTIFY_SOURCE and the bound relocations; the format checks,
# warnings only, hold in every build, and so does the position-independent code of Linux.
#
# Sets GCD_HARDENED to a condition (a generator expression) that holds in a hardened build, for
# the test that checks the program.
target_compile_options(gcd_build_flags INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wformat -Werror=format-security>)

# Every Linux program is position-independent, in every build: CMake compiles each target for
# it, GoogleTest too when it is built here, and links each program so (-fPIC or -fPIE, and -pie,
# with g++ and clang). A target whose POSITION_INDEPENDENT_CODE is unset gets none of them.
if(NOT WIN32)
  include(CheckPIESupported)
  check_pie_supported(OUTPUT_VARIABLE pie_output LANGUAGES CXX)
  if(NOT CMAKE_CXX_LINK_PIE_SUPPORTED)
    message(FATAL_ERROR "the linker makes no position-independent program: ${pie_output}")
  endif()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()

set(GCD_HARDENED 0)
if(GCD_SANITIZERS OR GCD_FUZZ OR GCD_COVERAGE)
  return()
endif()
set(gcd_optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
set(GCD_HARDENED ${gcd_optimised})

if(WIN32)
  # NOTE: mingw-w64's stack protector and fortified functions come from libssp, which imports
  # ADVAPI32.dll for the canary's random bytes: gcd.exe would no longer run on KERNEL32.dll and
  # msvcrt.dll alone. What the PE itself offers, a relocatable image and data that cannot run,
  # is the linker's default; it is asked for here so that no other default can drop it.
  target_link_options(gcd_build_flags INTERFACE LINKER:--dynamicbase LINKER:--nxcompat)
  return()
endif()

target_compile_options(gcd_build_flags INTERFACE $<${gcd_optimised}:-fstack-protector-strong>)
# A _FORTIFY_SOURCE that the environment's CXXFLAGS sets (a packager's own level) is kept.
if(NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
  target_compile_definitions(gcd_build_flags INTERFACE $<${gcd_optimised}:_FORTIFY_SOURCE=2>)
endif()
target_link_options(gcd_build_flags INTERFACE $<${gcd_optimised}:LINKER:-z,relro>
                    $<${gcd_optimised}:LINKER:-z,now>)
