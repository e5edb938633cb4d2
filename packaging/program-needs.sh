#!/bin/sh
# program-needs.sh <Linux program> - what the program needs, read from the program itself: its
# processor, as Debian names the architecture, and the oldest GNU C library that has every symbol
# version it asks for, as two words ("amd64 2.36"). The tarball's name and the user's README say it.
# readelf speaks English alone under LC_ALL=C, whatever the caller's locale.
set -eu
program=$1
fail() {
  echo "gcd: $*" >&2
  exit 1
}
machine=$(LC_ALL=C readelf -h "$program" | sed -n 's/^ *Machine: *//p')
case $machine in
*X86-64*) architecture=amd64 ;;
*80386*) architecture=i386 ;;
AArch64) architecture=arm64 ;;
ARM) architecture=armhf ;;
*S/390*) architecture=s390x ;;
*) fail "$program is a program for $machine, which has no architecture name here" ;;
esac
glibc=$(LC_ALL=C readelf -V -W "$program" |
  sed -n 's/.*Name: GLIBC_\([0-9][0-9.]*\) .*/\1/p' | sort -t . -k 1,1n -k 2,2n -k 3,3n | tail -n 1)
[ -n "$glibc" ] || fail "$program asks for no version of the GNU C library"
echo "$architecture $glibc"
