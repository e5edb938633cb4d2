# target_root.cmake - the C library of the Linux target of a cross build, as Debian packages it
# for that architecture (libc6:<arch>), unpacked with its control files into the build folder:
#   - its character-set modules, which the cross compiler's copy of the library lacks, let the
#     program and the tests convert Shift_JIS under the emulator (GCONV_PATH);
#   - dpkg-shlibdeps finds the C library there, with the package's symbols file beside it, so
#     that the .deb depends on the target's libc6 rather than on a cross package.
# apt fetches it with a package list of its own in the build folder, so that the machine's apt
# set-up (its architectures, its lists) stays as it was.
#
# Sets GCD_DEBIAN_ARCH, GCD_TARGET_MULTIARCH and GCD_TARGET_ROOT.
execute_process(COMMAND dpkg-architecture -t${GCD_TARGET_TRIPLET} -qDEB_HOST_ARCH
                OUTPUT_VARIABLE GCD_DEBIAN_ARCH OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND dpkg-architecture -a${GCD_DEBIAN_ARCH} -qDEB_HOST_MULTIARCH
                OUTPUT_VARIABLE GCD_TARGET_MULTIARCH OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
set(GCD_TARGET_ROOT ${PROJECT_BINARY_DIR}/target-root)

if(NOT EXISTS ${GCD_TARGET_ROOT}/DEBIAN/symbols)
  set(apt_folder ${PROJECT_BINARY_DIR}/target-apt)
  file(MAKE_DIRECTORY ${apt_folder}/lists/partial ${apt_folder}/cache/archives/partial)
  set(apt apt-get -q -o APT::Architecture=${GCD_DEBIAN_ARCH}
      -o APT::Architectures::=${GCD_DEBIAN_ARCH} -o Dir::State::Lists=${apt_folder}/lists
      -o Dir::Cache=${apt_folder}/cache -o Dir::State::status=/dev/null
      -o APT::Sandbox::User=root -o Debug::NoLocking=1)
  message(STATUS "Fetching libc6:${GCD_DEBIAN_ARCH} from Debian's archive for the tests")
  execute_process(COMMAND ${apt} update OUTPUT_QUIET RESULT_VARIABLE failed)
  if(NOT failed)
    execute_process(COMMAND ${apt} download libc6:${GCD_DEBIAN_ARCH}
                    WORKING_DIRECTORY ${apt_folder} OUTPUT_QUIET RESULT_VARIABLE failed)
  endif()
  file(GLOB package ${apt_folder}/libc6_*_${GCD_DEBIAN_ARCH}.deb)
  if(failed OR NOT package)
    message(FATAL_ERROR "apt could not fetch libc6:${GCD_DEBIAN_ARCH}, which the tests of this "
                        "target need (its character-set modules and its symbols file)")
  endif()
  file(REMOVE_RECURSE ${GCD_TARGET_ROOT})
  execute_process(COMMAND dpkg-deb -R ${package} ${GCD_TARGET_ROOT} COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${apt_folder})
endif()

if(GCD_QEMU AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  # The loader and the libraries the programs were linked with come from the cross compiler's
  # folder, the character-set modules from the target's own C library. The emulator's full path,
  # since the tests start it with execv.
  find_program(GCD_QEMU_PROGRAM ${GCD_QEMU} REQUIRED)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${GCD_QEMU_PROGRAM} -L /usr/${GCD_TARGET_TRIPLET}
      -E GCONV_PATH=${GCD_TARGET_ROOT}/usr/lib/${GCD_TARGET_MULTIARCH}/gconv)
endif()
