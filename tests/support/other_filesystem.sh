# shellcheck shell=bash
# other_filesystem.sh - sourced by the test scripts that build twice: a folder for the second
# build on another filesystem than $scratch where the machine has one (/dev/shm), so that what a
# filesystem gives (the order of entries, its times) cannot pass unseen; else $scratch itself. And
# what such a test needs beside it: a build that takes the caller's parallel level and shows its
# own output should it fail, and the two copies of whatever differs kept for diffoscope.
# The sourcing script sets $scratch and fail().

# other_filesystem_folder <name>: sets other_filesystem; a folder it makes is removed on exit,
# with $scratch.
other_filesystem_folder() {
  other_filesystem=${scratch:?}
  if [ -d /dev/shm ] && [ -w /dev/shm ] &&
    [ "$(stat -f -c %T /dev/shm)" != "$(stat -f -c %T "$scratch")" ]; then
    other_filesystem=$(mktemp -d "/dev/shm/gcd-$1-XXXXXX")
    trap 'rm -rf --one-file-system "$scratch" "$other_filesystem"' EXIT
  fi
}

# shown_on_failure <command...>: runs the command with its output held back, and shows that
# output on standard error should the command fail, with its status.
shown_on_failure() {
  local log status=0
  log=$(mktemp "$scratch/output-XXXXXX")
  "$@" >"$log" 2>&1 || status=$?
  [ "$status" -eq 0 ] || { cat "$log" >&2; echo "(status $status: $*)" >&2; }
  rm -f "$log"
  return "$status"
}

# cmake_build <build folder> [cmake --build options...]: builds, its output shown should it fail,
# with as many jobs as CMAKE_BUILD_PARALLEL_LEVEL says (CI sets it; ctest's caller may run other
# builds beside) or, where it is not set, as this process may use cores.
cmake_build() {
  local folder=$1
  shift
  shown_on_failure cmake --build "$folder" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "$@"
}

# same_bytes <kept folder> <first file> <second file> [<first file> <second file>...]: each pair
# must be the same bytes. Both copies of each pair that differs are kept, as <kept folder>/first/
# and <kept folder>/second/ under the first file's name, for diffoscope, and the test fails naming
# them; the kept folder of an earlier run is removed first.
same_bytes() {
  local kept=$1 differing=() name
  shift
  rm -rf "$kept"
  while [ "$#" -ge 2 ]; do
    [ -f "$1" ] || fail "the first build made no $1"
    [ -f "$2" ] || fail "the second build made no $2"
    if ! cmp "$1" "$2" >&2; then
      name=$(basename "$1")
      mkdir -p "$kept/first" "$kept/second"
      cp -p "$1" "$kept/first/$name"
      cp -p "$2" "$kept/second/$name"
      differing+=("$name")
    fi
    shift 2
  done
  [ "${#differing[@]}" -eq 0 ] ||
    fail "the two builds differ in ${differing[*]}: both copies are kept in $kept/first and" \
      "$kept/second (diffoscope $kept/first/${differing[0]} $kept/second/${differing[0]} shows" \
      "how)"
}
