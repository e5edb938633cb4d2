# package_time.cmake - read by CPack before it installs anything for a package: sets
# SOURCE_DATE_EPOCH for CPack and every tool it runs, so that the strip of gcd.exe, too, writes
# the packages' time into its header rather than the time of the run.
include(${CPACK_GCD_SOURCE_DIR}/cmake/source_date_epoch.cmake)
gcd_source_date_epoch(${CPACK_GCD_SOURCE_DIR} epoch)
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
