# packaging.cmake - what `cmake --install` puts where, and the packages CPack makes of it.
#
# Linux: bin/gcd, the manual page and the documents, as a .deb (the manual page compressed, as
# Debian keeps them) and a .tar.gz. Windows: gcd.exe, README.txt and LICENSE.txt side by side,
# with CR LF line ends for Notepad, as a .zip. Both: a source archive that builds on its own.
include(GNUInstallDirs)
set(GCD_MAINTAINER "The gcd developers <gcd-developers@example.org>")
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/packaging)

# share/doc/gcd as Debian keeps it: a README for the user of the program, the changelog in
# Debian's form (the .deb gzips it), and the license in Debian's machine-readable copyright form.
function(gcd_install_user_documents)
  set(documents ${PROJECT_BINARY_DIR}/packaging)
  file(READ ${PROJECT_SOURCE_DIR}/packaging/README.linux.txt text)
  string(CONFIGURE "${text}" text @ONLY)
  file(WRITE ${documents}/README "${text}")
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/packaging/debian-changelog.sh
                          ${PROJECT_SOURCE_DIR}/CHANGELOG.md "${GCD_MAINTAINER}"
                  OUTPUT_FILE ${documents}/changelog COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/packaging/debian-copyright.sh
                          ${PROJECT_SOURCE_DIR}/LICENSE "${GCD_MAINTAINER}"
                  OUTPUT_FILE ${documents}/copyright COMMAND_ERROR_IS_FATAL ANY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${PROJECT_SOURCE_DIR}/packaging/README.linux.txt ${PROJECT_SOURCE_DIR}/CHANGELOG.md
               ${PROJECT_SOURCE_DIR}/LICENSE)
  install(FILES ${documents}/README ${documents}/changelog ${documents}/copyright
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
endfunction()

# The same bytes from any builder: before packing, the time is set and the tools checked; after it,
# each package is packed once more with fixed modes, owners, order and times
# (cmake/reproducible_package.cmake).
function(gcd_reproducible_packages)
  set(CPACK_GCD_SOURCE_DIR ${PROJECT_SOURCE_DIR} PARENT_SCOPE)
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/package_setup.cmake PARENT_SCOPE)
  set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/reproducible_package.cmake PARENT_SCOPE)
endfunction()

# gcd.exe carries a link time in its header: the linker takes it from SOURCE_DATE_EPOCH, which
# is set for the link to the packages' time. A new commit configures again, for its new time.
function(gcd_reproducible_windows_program)
  include(${PROJECT_SOURCE_DIR}/cmake/source_date_epoch.cmake)
  gcd_source_date_epoch(${PROJECT_SOURCE_DIR} epoch)
  set_property(TARGET gcd PROPERTY RULE_LAUNCH_LINK
               "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch}")
  execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} rev-parse --absolute-git-dir
                  OUTPUT_VARIABLE git_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(git_dir AND EXISTS ${git_dir}/logs/HEAD)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${git_dir}/logs/HEAD)
  endif()
endfunction()

if(WIN32)
  gcd_reproducible_windows_program()
  install(TARGETS gcd RUNTIME DESTINATION .)
  # Plain text for Windows, with CR LF line ends. The READMEs begin with a byte-order mark, so
  # that every Notepad reads their Japanese as UTF-8; README.ja.txt is the Japanese one.
  foreach(document IN ITEMS "packaging/README.windows.txt;README.txt"
                            "packaging/README.windows.ja.txt;README.ja.txt" "LICENSE;LICENSE.txt")
    list(GET document 0 source)
    list(GET document 1 target)
    file(READ ${PROJECT_SOURCE_DIR}/${source} text)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${source})
    string(CONFIGURE "${text}" text @ONLY)
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${PROJECT_BINARY_DIR}/packaging/${target} "${text}")
    install(FILES ${PROJECT_BINARY_DIR}/packaging/${target} DESTINATION .)
  endforeach()
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win32)
else()
  install(TARGETS gcd RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # A program built for another processor runs through its emulator, one list element a word.
  set(run_gcd ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:gcd>)
  string(REPLACE ";" "$<SEMICOLON>" run_gcd "${run_gcd}")
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/gcd.1
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=${run_gcd} -DSOURCE=${PROJECT_SOURCE_DIR}/docs/gcd.1.in
            -DPAGE=${PROJECT_BINARY_DIR}/gcd.1 -DPROJECT_VERSION=${PROJECT_VERSION}
            -DGCD_RELEASE_DATE=${GCD_RELEASE_DATE} -P ${PROJECT_SOURCE_DIR}/cmake/manual_page.cmake
    DEPENDS gcd docs/gcd.1.in cmake/manual_page.cmake
    COMMENT "Filling the manual page in with this build's report offsets" VERBATIM)
  # The Japanese page, filled in the same way; man shows it under a Japanese locale.
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/gcd.ja.1
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=${run_gcd}
            -DSOURCE=${PROJECT_SOURCE_DIR}/docs/gcd.ja.1.in -DPAGE=${PROJECT_BINARY_DIR}/gcd.ja.1
            -DPROJECT_VERSION=${PROJECT_VERSION} -DGCD_RELEASE_DATE=${GCD_RELEASE_DATE}
            -P ${PROJECT_SOURCE_DIR}/cmake/manual_page.cmake
    DEPENDS gcd docs/gcd.ja.1.in cmake/manual_page.cmake
    COMMENT "Filling the Japanese manual page in with this build's report offsets" VERBATIM)
  add_custom_target(manual_page ALL DEPENDS ${PROJECT_BINARY_DIR}/gcd.1 ${PROJECT_BINARY_DIR}/gcd.ja.1)
  install(FILES ${PROJECT_BINARY_DIR}/gcd.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_BINARY_DIR}/gcd.ja.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1
          RENAME gcd.1)
  gcd_install_user_documents()
  set(CPACK_GENERATOR DEB TGZ)
endif()

set(CPACK_PACKAGE_NAME gcd)
set(CPACK_PACKAGE_VENDOR "The gcd developers")
set(CPACK_PACKAGE_CONTACT "${GCD_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "greatest common divisor of pairs of whole numbers, in Japanese")
set(CPACK_PACKAGE_DESCRIPTION
    "gcd reads pairs of whole numbers, typed or piped in, in decimal or\n\
hexadecimal, and writes the greatest common divisor of each pair. Its texts\n\
are Japanese, in Shift_JIS, shown in the terminal's own character set.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME})
if(WIN32)
  set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-win32)
endif()
set(CPACK_STRIP_FILES TRUE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The C library is linked dynamically: dpkg-shlibdeps (Debian's dpkg-dev) writes the Depends line.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(GCD_DEBIAN_ARCH)
  # A cross build: the target's architecture, and its C library as cmake/target_root.cmake
  # unpacked it, with the package's symbols file, for dpkg-shlibdeps.
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${GCD_DEBIAN_ARCH})
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${GCD_TARGET_ROOT}/lib/${GCD_TARGET_MULTIARCH})
endif()
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/compress_manual.cmake
                             ${PROJECT_SOURCE_DIR}/cmake/source_files.cmake)
gcd_reproducible_packages()

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION})
# What git tracks (cmake/source_files.cmake); these patterns only spare the copy of the rest.
# They are anchored at the source folder, which may itself lie under a folder named build.
# CPack writes these values into its configuration as they are, so each backslash is doubled.
string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\\\\\1" source_pattern "${PROJECT_SOURCE_DIR}")
set(CPACK_SOURCE_IGNORE_FILES "^${source_pattern}/\\\\.git/" "^${source_pattern}/build[^/]*/"
                              "/__pycache__/")

include(CPack)
