# reproducible_package.cmake - run by CPack once it has packed: each package packed once more by
# packaging/reproducible-package.sh, so that builds of one commit give the same bytes. A package
# that cannot be packed so is removed rather than left half made.
include(${CPACK_GCD_SOURCE_DIR}/cmake/source_date_epoch.cmake)
gcd_source_date_epoch(${CPACK_GCD_SOURCE_DIR} epoch)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  execute_process(COMMAND sh ${CPACK_GCD_SOURCE_DIR}/packaging/reproducible-package.sh
                          ${package} ${epoch} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    file(REMOVE ${package})
    message(FATAL_ERROR "gcd: ${package} could not be packed again with fixed modes, order and "
                        "times, and was removed")
  endif()
endforeach()
