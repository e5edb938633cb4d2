# version.cmake - the version, written once: CHANGELOG.md's newest entry names the release and its
# date. A build of a later commit calls itself <release>+<commits since>.g<commit>, a source
# archive what its source-version says (packaging/source-tree.sh); read before project().
#   GCD_RELEASE       the release, as project() takes it (1.2.0)
#   GCD_RELEASE_DATE  its date (2027-01-05), for the manual pages
#   GCD_VERSION       what this build calls itself: --version, the packages' names, the changelog
set(gcd_source ${CMAKE_CURRENT_LIST_DIR}/..)
file(STRINGS ${gcd_source}/CHANGELOG.md heading REGEX "^## [0-9]" LIMIT_COUNT 1)
if(NOT heading MATCHES "^## ([0-9]+\\.[0-9]+\\.[0-9]+) - ([0-9]+-[0-9]+-[0-9]+)")
  message(FATAL_ERROR "CHANGELOG.md's newest entry is not \"## <version> - <date>\": ${heading}")
endif()
set(GCD_RELEASE ${CMAKE_MATCH_1})
set(GCD_RELEASE_DATE ${CMAKE_MATCH_2})
execute_process(COMMAND ${gcd_source}/packaging/source-tree.sh ${gcd_source} version
                OUTPUT_VARIABLE GCD_VERSION ERROR_VARIABLE why RESULT_VARIABLE failed
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_STRIP_TRAILING_WHITESPACE)
if(failed)
  # A copy without git or source-version cannot tell whether it is the release.
  set(GCD_VERSION ${GCD_RELEASE}+unknown)
  message(STATUS "${why}: this build calls itself ${GCD_VERSION}")
endif()
# A new commit, or a checkout, configures again for its version and time.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${gcd_source}/CHANGELOG.md)
execute_process(COMMAND git -C ${gcd_source} rev-parse --absolute-git-dir
                OUTPUT_VARIABLE git_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(git_dir AND EXISTS ${git_dir}/logs/HEAD)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${git_dir}/logs/HEAD)
endif()
