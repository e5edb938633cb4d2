# compress_manual.cmake - run by CPack before it packs: a .deb keeps its manual pages and its
# changelog gzipped, as Debian's own packages do; the other packages keep them as installed.
if(CPACK_GENERATOR STREQUAL "DEB")
  file(GLOB_RECURSE pages "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.1"
       "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/changelog")
  foreach(page IN LISTS pages)
    execute_process(COMMAND gzip -9n ${page} COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endif()
