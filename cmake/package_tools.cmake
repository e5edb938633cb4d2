# package_tools.cmake - run by CPack before it packs anything: each tool that the package needs
# is there, or one line names what is missing and nothing is packed.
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
  find_program(found_${tool} ${tool})
  if(NOT found_${tool})
    message(FATAL_ERROR "gcd: the ${CPACK_GENERATOR} package needs ${tool}, which is not "
                        "installed (apt-get install ${package}); nothing was packed")
  endif()
endforeach()
