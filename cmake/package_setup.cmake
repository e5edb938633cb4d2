# package_setup.cmake - read by CPack for each package before it installs or packs anything:
# each tool that the package needs is there and the packages' time is known, or one line names
# what is missing and nothing is packed. The time is set as SOURCE_DATE_EPOCH for CPack and every
# tool it runs, so that the strip of gcd.exe, too, writes it into its header rather than the
# time of the run.
include(${CPACK_GCD_SOURCE_DIR}/cmake/source_date_epoch.cmake)
gcd_source_date_epoch(${CPACK_GCD_SOURCE_DIR} epoch)
set(ENV{SOURCE_DATE_EPOCH} ${epoch})

# Each tool with the Debian package that has it.
set(needed tar=tar gzip=gzip find=findutils)
if(CPACK_GENERATOR STREQUAL "DEB")
  list(APPEND needed dpkg-deb=dpkg dpkg-shlibdeps=dpkg-dev)
elseif(CPACK_GENERATOR STREQUAL "ZIP")
  list(APPEND needed zip=zip)
endif()
foreach(tool_and_package IN LISTS needed)
  string(REPLACE "=" ";" tool_and_package ${tool_and_package})
  list(GET tool_and_package 0 tool)
  list(GET tool_and_package 1 package)
  # As the packing runs it: from PATH alone.
  find_program(found_${tool} ${tool} PATHS ENV PATH NO_DEFAULT_PATH)
  if(NOT found_${tool})
    message(FATAL_ERROR "gcd: the ${CPACK_GENERATOR} package needs ${tool}, which is not "
                        "installed (apt-get install ${package}); nothing was packed")
  endif()
endforeach()
