# portable_program.cmake - run by CPack before it packs the generic Linux tarball: the tarball's
# bin/gcd is the program built for any glibc from 2.31 on (gcd_portable in cmake/packaging.cmake).
if(CPACK_GENERATOR STREQUAL "TGZ" AND NOT CPACK_SOURCE_INSTALLED_DIRECTORIES)
  if(NOT EXISTS "${CPACK_GCD_PORTABLE_PROGRAM}")
    message(FATAL_ERROR "gcd: ${CPACK_GCD_PORTABLE_PROGRAM} is not built (cmake --build the "
                        "build folder first); nothing was packed")
  endif()
  file(GLOB_RECURSE programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/bin/gcd")
  foreach(program IN LISTS programs)
    file(COPY_FILE "${CPACK_GCD_PORTABLE_PROGRAM}" "${program}")
  endforeach()
endif()
