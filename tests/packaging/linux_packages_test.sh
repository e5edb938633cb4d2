#!/usr/bin/env bash
# linux_packages_test.sh <build folder> <version> <Debian architecture> [emulator...] - makes the
# .deb and the .tar.gz; unpacks the .deb into a scratch root, as dpkg would install it, and runs
# the program from there (through the emulator, for a build for another processor).
source "$(dirname "$0")/common.sh"
build=$1 version=$2 architecture=$3
emulator=("${@:4}")
(cd "$build" && cpack -G "DEB;TGZ" -B "$scratch/packages" >/dev/null)

deb="$scratch/packages/gcd_${version}_${architecture}.deb"
[ -f "$deb" ] || fail "no $(basename "$deb") among: $(ls "$scratch/packages")"
[ "$(dpkg-deb -f "$deb" Package)" = gcd ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$architecture" ] || fail "package architecture"
description=$(dpkg-deb -f "$deb" Description)
grep -q 'greatest common divisor' <<<"$description" || fail "description: $description"
# The C library is the one shared dependency, as dpkg-shlibdeps found it (for a build for another
# processor, in the target's C library that the build unpacked).
depends=$(dpkg-deb -f "$deb" Depends)
grep -qE '^libc6 \(>= [0-9.]+\)$' <<<"$depends" || fail "Depends: $depends"
# Debian's own checks: any error or warning fails (the informational tags do not).
if command -v lintian >/dev/null; then
  tags=$(lintian --fail-on error,warning "$deb" 2>/dev/null) || fail "lintian: $tags"
else
  echo "lintian is not installed (Debian package lintian): its checks were left out"
fi
dpkg-deb -x "$deb" "$scratch/root"
answers "$scratch/root/usr/bin/gcd"
manual_reads_well "$scratch/root/usr/share/man/man1/gcd.1.gz"
for file in copyright changelog.gz; do
  [ -f "$scratch/root/usr/share/doc/gcd/$file" ] || fail "no $file in the .deb"
done

listing=$(tar tzf "$scratch/packages/gcd-$version-Linux.tar.gz")
for file in bin/gcd share/man/man1/gcd.1 share/doc/gcd/copyright; do
  grep -qx "gcd-$version-Linux/$file" <<<"$listing" || fail "the .tar.gz lacks $file"
done
echo "packed and ran: $(basename "$deb"), gcd-$version-Linux.tar.gz"
