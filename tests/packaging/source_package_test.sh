#!/usr/bin/env bash
# source_package_test.sh <build folder> <version> - makes the source archive, and builds and runs
# the program from nothing but what it holds.
source "$(dirname "$0")/common.sh"
build=$1 version=$2
(cd "$build" && cpack --config CPackSourceConfig.cmake -B "$scratch/packages" >/dev/null)
tar xzf "$scratch/packages/gcd-$version.tar.gz" -C "$scratch"
source_tree="$scratch/gcd-$version"
[ ! -e "$source_tree/.git" ] || fail "the source archive holds .git"
! find "$source_tree" -maxdepth 1 -name 'build*' | grep -q . || fail "the source archive holds a build"
cmake -S "$source_tree" -B "$scratch/build" >/dev/null
cmake --build "$scratch/build" -j --target gcd >/dev/null
answers "$scratch/build/gcd"
echo "built from the source archive and ran"
