# packaging.cmake - what `cmake --install` puts where, and the target `packages` that packs it.
#
# Linux: bin/gcd, the manual page and the documents, as a .deb (the manual page compressed, as
# Debian keeps them) and a .tar.gz. Windows: gcd.exe, README.txt and LICENSE.txt side by side,
# with CR LF line ends for Notepad, as a .zip. Both: a source archive that builds on its own.
include(GNUInstallDirs)
set(GCD_MAINTAINER "The gcd developers <gcd-developers@example.org>")
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/packaging)

# share/doc/gcd as Debian keeps it: a README for the user of the program, which says what the
# program built needs once it is linked, the changelog in Debian's form (the .deb gzips it), and
# the license in Debian's machine-readable copyright form.
function(gcd_install_user_documents)
  set(documents ${PROJECT_BINARY_DIR}/packaging)
  add_custom_command(OUTPUT ${documents}/README
    COMMAND ${PROJECT_SOURCE_DIR}/packaging/user-readme.sh
            ${PROJECT_SOURCE_DIR}/packaging/README.linux.txt $<TARGET_FILE:gcd> ${GCD_VERSION}
            ${documents}/README
    DEPENDS gcd packaging/README.linux.txt packaging/user-readme.sh packaging/program-needs.sh
    COMMENT "Writing the user's README with what this build's program needs" VERBATIM)
  add_custom_target(user_readme ALL DEPENDS ${documents}/README)
  # A build between releases dates its own entry at its commit's time (or SOURCE_DATE_EPOCH's).
  set(epoch 0)
  if(NOT GCD_VERSION STREQUAL GCD_RELEASE)
    execute_process(COMMAND ${PROJECT_SOURCE_DIR}/packaging/source-tree.sh ${PROJECT_SOURCE_DIR} time
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/packaging/debian-changelog.sh
                          ${PROJECT_SOURCE_DIR}/CHANGELOG.md "${GCD_MAINTAINER}" ${GCD_VERSION}
                          "${epoch}"
                  OUTPUT_FILE ${documents}/changelog COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/packaging/debian-copyright.sh
                          ${PROJECT_SOURCE_DIR}/LICENSE "${GCD_MAINTAINER}"
                  OUTPUT_FILE ${documents}/copyright COMMAND_ERROR_IS_FATAL ANY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
  install(FILES ${documents}/README ${documents}/changelog ${documents}/copyright
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
endfunction()

# gcd.exe carries a link time in its header: the linker takes it from SOURCE_DATE_EPOCH, which
# is set for the link to the packages' time (packaging/source-tree.sh); a new commit configures
# again (cmake/version.cmake), for its new time.
function(gcd_reproducible_windows_program)
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/packaging/source-tree.sh ${PROJECT_SOURCE_DIR} time
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  set_property(TARGET gcd PROPERTY RULE_LAUNCH_LINK
               "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch}")
endfunction()

# `cmake --build <build> --target packages` packs into the build folder what packaging/pack.sh
# makes of this build, each package once; pack.conf tells the script what this build is.
function(gcd_packages packages)
  # The Linux tarball's name ends in what its program needs, which pack.sh reads from it.
  set(archive gcd-${GCD_VERSION}-${CMAKE_SYSTEM_NAME})
  if(WIN32)
    set(archive gcd-${GCD_VERSION}-win32)
  endif()
  # A cross build: the target's architecture, and its C library as cmake/target_root.cmake
  # unpacked it, with the package's symbols file, for dpkg-shlibdeps.
  if(GCD_DEBIAN_ARCH)
    set(shlibs_dirs ${GCD_TARGET_ROOT}/lib/${GCD_TARGET_MULTIARCH})
  endif()
  string(REPLACE ";" " " packages "${packages}")
  configure_file(${PROJECT_SOURCE_DIR}/packaging/pack.conf.in
                 ${PROJECT_BINARY_DIR}/packaging/pack.conf @ONLY)
  add_custom_target(packages
    COMMAND ${PROJECT_SOURCE_DIR}/packaging/pack.sh ${PROJECT_BINARY_DIR} ${PROJECT_BINARY_DIR}
    COMMENT "Packing ${packages}" VERBATIM USES_TERMINAL)
  add_dependencies(packages gcd)
  if(TARGET manual_page)
    add_dependencies(packages manual_page user_readme)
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
  gcd_packages(zip)
else()
  install(TARGETS gcd RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # A program built for another processor runs through its emulator, one list element a word.
  set(run_gcd ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:gcd>)
  string(REPLACE ";" "$<SEMICOLON>" run_gcd "${run_gcd}")
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/gcd.1
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=${run_gcd} -DSOURCE=${PROJECT_SOURCE_DIR}/docs/gcd.1.in
            -DPAGE=${PROJECT_BINARY_DIR}/gcd.1 -DPROJECT_VERSION=${GCD_VERSION}
            -DGCD_RELEASE_DATE=${GCD_RELEASE_DATE} -P ${PROJECT_SOURCE_DIR}/cmake/manual_page.cmake
    DEPENDS gcd docs/gcd.1.in cmake/manual_page.cmake
    COMMENT "Filling the manual page in with this build's report offsets" VERBATIM)
  # The Japanese page, filled in the same way; man shows it under a Japanese locale.
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/gcd.ja.1
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=${run_gcd}
            -DSOURCE=${PROJECT_SOURCE_DIR}/docs/gcd.ja.1.in -DPAGE=${PROJECT_BINARY_DIR}/gcd.ja.1
            -DPROJECT_VERSION=${GCD_VERSION} -DGCD_RELEASE_DATE=${GCD_RELEASE_DATE}
            -P ${PROJECT_SOURCE_DIR}/cmake/manual_page.cmake
    DEPENDS gcd docs/gcd.ja.1.in cmake/manual_page.cmake
    COMMENT "Filling the Japanese manual page in with this build's report offsets" VERBATIM)
  # The Japanese page formatted for UTF-8, which man shows before any copy of its own cache: a
  # copy that a C locale formatted first would lack every Japanese character.
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/gcd.ja.1.formatted.gz
    COMMAND ${PROJECT_SOURCE_DIR}/packaging/format-page.sh ${PROJECT_BINARY_DIR}/gcd.ja.1
            ${PROJECT_BINARY_DIR}/gcd.ja.1.formatted.gz
    DEPENDS ${PROJECT_BINARY_DIR}/gcd.ja.1 packaging/format-page.sh
    COMMENT "Formatting the Japanese manual page for UTF-8 as man keeps it" VERBATIM)
  add_custom_target(manual_page ALL DEPENDS ${PROJECT_BINARY_DIR}/gcd.1 ${PROJECT_BINARY_DIR}/gcd.ja.1
                                            ${PROJECT_BINARY_DIR}/gcd.ja.1.formatted.gz)
  install(FILES ${PROJECT_BINARY_DIR}/gcd.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_BINARY_DIR}/gcd.ja.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1
          RENAME gcd.1)
  install(FILES ${PROJECT_BINARY_DIR}/gcd.ja.1.formatted.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/cat1
          RENAME gcd.1.gz)
  gcd_install_user_documents()
  configure_file(${PROJECT_SOURCE_DIR}/packaging/debian-control.in
                 ${PROJECT_BINARY_DIR}/packaging/control @ONLY)
  gcd_packages("deb;tarball;source")
endif()

