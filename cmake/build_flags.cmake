# build_flags.cmake - the language standard of the whole build, and the flags of the project's
# own code on the interface target gcd_build_flags, which each of the project's targets links:
# the warnings, each function and object in a section of its own, and the hardening
# (cmake/hardening.cmake). GoogleTest, when it is built from source, builds with its own flags.
#
# Also says at configure what the build does with CXXFLAGS and LDFLAGS from the environment.

# A cache default, so that -DCMAKE_CXX_STANDARD=23 builds to a newer standard.
set(CMAKE_CXX_STANDARD 20 CACHE STRING "The C++ standard to build to (20 or newer)")
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(CMAKE_CXX_STANDARD MATCHES "^(98|11|14|17)$")
  message(FATAL_ERROR "gcd needs C++20 or newer, not CMAKE_CXX_STANDARD=${CMAKE_CXX_STANDARD}")
endif()

# The environment's CXXFLAGS and LDFLAGS come first on each command line and the build's own
# flags after them, so that its optimisation level, standard, hardening and warnings win. CMake
# takes them at the first configure of a build folder only.
foreach(variable CXXFLAGS LDFLAGS)
  set(given "$ENV{${variable}}")
  string(STRIP "${given}" given)
  if(given STREQUAL "")
    continue()
  endif()
  if(variable STREQUAL "CXXFLAGS")
    set(taken "${CMAKE_CXX_FLAGS}")
  else()
    set(taken "${CMAKE_EXE_LINKER_FLAGS}")
  endif()
  string(FIND " ${taken} " " ${given} " found)
  if(found EQUAL -1)
    message(STATUS "${variable} \"${given}\" in the environment is not used: this build folder "
                   "took \"${taken}\" at its first configure (a new build folder takes it)")
  else()
    list(APPEND environment_flags "${variable} \"${given}\"")
  endif()
endforeach()
if(environment_flags)
  list(JOIN environment_flags " and " environment_flags)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
  string(STRIP "${CMAKE_CXX_FLAGS_${build_type}}" build_type_flags)
  if(build_type_flags)
    set(build_type_flags " ${build_type_flags},")
  endif()
  message(STATUS "${environment_flags} from the environment come first on each command line; "
                 "the build's own${build_type_flags} -std=c++${CMAKE_CXX_STANDARD}, hardening "
                 "and warnings follow them and win where they disagree")
endif()

# CI turns every warning of the project's own compiles and links into an error: .ci/run exports
# GCD_WERROR=ON, which each configure takes while it is set, in a new build folder or in one
# configured before, over the cache's value. A user's build never stops on a warning that a
# newer compiler brings.
option(GCD_WERROR "Treat every warning of the project's own compiles and links as an error" OFF)
if(NOT "$ENV{GCD_WERROR}" STREQUAL "")
  if("$ENV{GCD_WERROR}")
    set(werror ON)
  else()
    set(werror OFF)
  endif()
  set(GCD_WERROR ${werror} CACHE BOOL
      "Treat every warning of the project's own compiles and links as an error" FORCE)
endif()

add_library(gcd_build_flags INTERFACE)
target_compile_options(gcd_build_flags INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wpedantic -Wconversion -Wshadow>)
if(GCD_WERROR)
  # A link warning, such as the compiler driver's on an unused argument, is no compile warning.
  target_compile_options(gcd_build_flags INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-Werror>)
  target_link_options(gcd_build_flags INTERFACE -Werror LINKER:--fatal-warnings)
endif()
# A program's link leaves out each section that it does not reach (gcd_program's --gc-sections).
if(NOT WIN32)
  target_compile_options(gcd_build_flags INTERFACE -ffunction-sections -fdata-sections)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/hardening.cmake)

# The program's own code is built without C++ exceptions: a failure ends the run through the
# handler that the run installs, so the program carries no unwinder and no exception runtime, and
# the loader binds none of their imports at each start. The tests keep exceptions for GoogleTest.
add_library(gcd_without_exceptions INTERFACE)
target_compile_options(gcd_without_exceptions INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions>)
