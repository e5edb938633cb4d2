# hardening.cmake - the optimised builds hardened as Debian hardens its packages.
#
# Every optimised build (Release, the default, RelWithDebInfo and MinSizeRel) gets the flags that
# Debian's `DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags` gives for amd64: the strong
# stack protector, _FORTIFY_SOURCE=2, a position-independent program, read-only relocations bound
# at start-up, and the format checks. CXXFLAGS and LDFLAGS from the environment still come first
# on each command line. The sanitizer, fuzz and coverage builds instrument the code themselves and
# are left as they are; the format checks, warnings only, hold in every build.
#
# Sets GCD_HARDENED to a condition (a generator expression) that holds in a hardened build, for
# the test that checks the program.
add_compile_options(-Wformat -Werror=format-security)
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
  add_link_options(LINKER:--dynamicbase LINKER:--nxcompat)
  return()
endif()

add_compile_options($<${gcd_optimised}:-fstack-protector-strong> $<${gcd_optimised}:-fPIE>)
# A _FORTIFY_SOURCE that the environment's CXXFLAGS sets (a packager's own level) is kept.
if(NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
  add_compile_definitions($<${gcd_optimised}:_FORTIFY_SOURCE=2>)
endif()
add_link_options($<${gcd_optimised}:-pie> $<${gcd_optimised}:LINKER:-z,relro>
                 $<${gcd_optimised}:LINKER:-z,now>)
