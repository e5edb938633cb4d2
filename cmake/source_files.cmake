# source_files.cmake - run by CPack before it packs the source archive: keeps in it exactly the
# files that git tracks, so that notes, editor folders and builds in the work tree stay out. From
# a tree that is no git work tree (the source archive itself) the archive holds the whole tree.
# Either way it carries the packages' time in source-date-epoch, for a build without git.
cmake_policy(VERSION 3.25)
if(NOT CPACK_SOURCE_INSTALLED_DIRECTORIES)
  return() # not the source archive
endif()
list(GET CPACK_SOURCE_INSTALLED_DIRECTORIES 0 source)
include(${CPACK_GCD_SOURCE_DIR}/cmake/source_date_epoch.cmake)
gcd_source_date_epoch(${source} epoch)
file(WRITE "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/source-date-epoch" "${epoch}\n")
execute_process(COMMAND git -C ${source} -c core.quotePath=false ls-files --cached
                OUTPUT_VARIABLE tracked RESULT_VARIABLE status ERROR_QUIET)
if(NOT status EQUAL 0)
  return()
endif()
# One name a line; no name of the project's holds a line end or a semicolon.
string(REPLACE "\n" ";" tracked "${tracked}")
set(staging "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
file(GLOB_RECURSE staged LIST_DIRECTORIES true RELATIVE "${staging}" "${staging}/*")
foreach(entry IN LISTS staged)
  if(NOT IS_DIRECTORY "${staging}/${entry}" AND NOT entry IN_LIST tracked
     AND NOT entry STREQUAL "source-date-epoch")
    file(REMOVE "${staging}/${entry}")
  endif()
endforeach()
# Then the folders left empty, deepest first.
list(SORT staged ORDER DESCENDING)
foreach(entry IN LISTS staged)
  if(IS_DIRECTORY "${staging}/${entry}")
    file(GLOB left "${staging}/${entry}/*" "${staging}/${entry}/.*")
    if(NOT left)
      file(REMOVE_RECURSE "${staging}/${entry}")
    endif()
  endif()
endforeach()
