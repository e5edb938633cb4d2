#!/usr/bin/env bash
# install_test.sh <build folder> <version> <Debian architecture> [emulator...] - installs into a
# scratch prefix and runs what is there.
source "$(dirname "$0")/common.sh"
build=$1 version=$2
emulator=("${@:4}")
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
answers "$scratch/prefix/bin/gcd"
manual_reads_well "$scratch/prefix/share/man/man1/gcd.1"
[ -f "$scratch/prefix/share/doc/gcd/copyright" ] || fail "no copyright file"
echo "installed and ran: $scratch/prefix/bin/gcd"
