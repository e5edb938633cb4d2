# source_date_epoch.cmake - the one time that every package and gcd.exe carry, so that builds of
# one commit give the same bytes: SOURCE_DATE_EPOCH when it is set, else the last commit's time,
# else the time that a source archive carries in its file source-date-epoch.
function(gcd_source_date_epoch source variable)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
    set(origin "SOURCE_DATE_EPOCH")
  elseif(EXISTS ${source}/.git)
    find_program(GCD_GIT git)
    if(NOT GCD_GIT)
      message(FATAL_ERROR "gcd: the packages take their time from the last commit, and git is "
                          "not installed (apt-get install git), or set SOURCE_DATE_EPOCH")
    endif()
    execute_process(COMMAND ${GCD_GIT} -C ${source} log -1 --format=%ct OUTPUT_VARIABLE epoch
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    set(origin "the last commit of ${source}")
  elseif(EXISTS ${source}/source-date-epoch)
    file(STRINGS ${source}/source-date-epoch epoch LIMIT_COUNT 1)
    set(origin "${source}/source-date-epoch")
  else()
    message(FATAL_ERROR "gcd: ${source} has neither git history nor the file source-date-epoch "
                        "to take the packages' time from: set SOURCE_DATE_EPOCH")
  endif()
  if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "gcd: ${origin} gives no time in seconds since 1970 (\"${epoch}\")")
  endif()
  set(${variable} ${epoch} PARENT_SCOPE)
endfunction()
