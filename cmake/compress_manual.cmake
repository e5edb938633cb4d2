# compress_manual.cmake - run by CPack before it packs: a .deb keeps its manual pages (those of
# every language), its changelog and any other document over 4 kB gzipped, as Debian's own
# packages do (copyright stays plain, where Debian looks for it); the other packages keep them
# as installed.
if(CPACK_GENERATOR STREQUAL "DEB")
  file(GLOB_RECURSE files "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
  foreach(file IN LISTS files)
    file(SIZE ${file} size)
    if(file MATCHES "/man/([^/]+/)?man[1-9]/[^/]*\\.[1-9]$" OR file MATCHES "/doc/[^/]+/changelog$"
       OR (file MATCHES "/doc/" AND size GREATER 4096 AND NOT file MATCHES "/copyright$"))
      execute_process(COMMAND gzip -9n ${file} COMMAND_ERROR_IS_FATAL ANY)
    endif()
  endforeach()
endif()
