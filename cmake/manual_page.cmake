# manual_page.cmake - run by the build once the program is linked: fills the manual page in with
# the version and with the offsets that this very program shows in its reports, so that the page
# shows what its reader can check.
#   cmake -DPROGRAM=... -DSOURCE=gcd.1.in -DPAGE=gcd.1 -DPROJECT_VERSION=... -DGCD_RELEASE_DATE=...
#         -P manual_page.cmake
# PROGRAM is a list: the program, after the emulator that runs it when it is built for another
# processor.

# The eight hexadecimal digits of the report that the program writes for `input`.
function(report_offset input variable)
  file(WRITE ${PAGE}.input "${input}")
  execute_process(COMMAND ${PROGRAM} INPUT_FILE ${PAGE}.input OUTPUT_VARIABLE output)
  file(REMOVE ${PAGE}.input)
  string(REGEX MATCH " ([0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F]) " found
               "${output}")
  if(NOT found)
    message(FATAL_ERROR "${PROGRAM} wrote no report for the manual page: ${output}")
  endif()
  set(${variable} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

report_offset("abc\n" GCD_OFFSET_NOT_A_NUMBER)
report_offset("3 4\n-2147483648 5\n" GCD_OFFSET_OVERFLOW)
configure_file(${SOURCE} ${PAGE} @ONLY)
# configure_file leaves a page that has not changed as it was, older than the program; the build
# would then fill it in again on every run, and two builds at once would fill it in together.
file(TOUCH_NOCREATE ${PAGE})
