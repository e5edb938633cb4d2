#!/usr/bin/env bash
# generic_reproducible_test.sh <build folder> <version> <root> - the generic build made once more
# from the same Debian 11 root, in another folder (on another filesystem where there is one),
# with umask 027 in Asia/Tokyo, some seconds later: its tarball must be the same bytes as this
# build's. The two copies of a tarball that differs are kept in <build folder>/differences/
# generic_reproducible, where diffoscope reads them.
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
build=$1 version=$2 root=$3
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

other_filesystem_folder generic

sleep 1
(
  umask 027
  export TZ=Asia/Tokyo
  unset SOURCE_DATE_EPOCH
  shown_on_failure cmake -S "$source_dir" -B "$other_filesystem/second" \
    --toolchain "$source_dir/cmake/linux-generic.cmake" \
    -DGCD_GENERIC_ROOT="$root" &&
    cmake_build "$other_filesystem/second" &&
    # The second build packs its tarball as this one did, through its own fixture.
    shown_on_failure ctest --test-dir "$other_filesystem/second" -R '^generic_tarball_pack$' \
      --output-on-failure
) || fail "the second generic build failed"

name=$(cd "$build/packages" && ls gcd-"$version"-Linux-*.tar.gz)
first="$build/packages/$name"
second="$other_filesystem/second/packages/$name"
same_bytes "$build/differences/generic_reproducible" "$first" "$second"
echo "the same bytes from both generic builds: $name"
