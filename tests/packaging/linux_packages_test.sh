#!/usr/bin/env bash
# linux_packages_test.sh <build folder> <version> <Debian architecture> [emulator...] - makes the
# .deb and the .tar.gz; unpacks the .deb into a scratch root, as dpkg would install it, and runs
# the program from there (through the emulator, for a build for another processor).
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
build=$1 version=$2 architecture=$3
emulator=("${@:4}")
pack "$build" "$scratch/packages" deb tarball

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
japanese_manual_reads_well "$scratch/root/usr/share/man/ja/man1/gcd.1.gz"
# The user's documents, the changelog once (Debian's), the copyright in Debian's form.
documents=$(find "$scratch/root/usr/share/doc/gcd" -mindepth 1 -maxdepth 1 -printf '%P\n' |
  LC_ALL=C sort | tr '\n' ' ')
[ "$documents" = "README changelog.gz copyright " ] || fail "share/doc/gcd holds $documents"
grep -q '^Format: .*copyright-format/1.0/' <<<"$(head -n 1 "$scratch/root/usr/share/doc/gcd/copyright")" ||
  fail "copyright is not in Debian's machine-readable form"
grep -qF 'man gcd' "$scratch/root/usr/share/doc/gcd/README" || fail "the README names no manual"
zcat "$scratch/root/usr/share/doc/gcd/changelog.gz" | cmp - "$build/packaging/changelog" ||
  fail "changelog.gz is not the changelog made from CHANGELOG.md"

# The tarball is named after what its program needs: the package's architecture and the newest
# version of the C library among the symbols it asks for (readelf reads any processor's).
glibc=$(LC_ALL=C readelf --dyn-syms -W "$build/gcd" | grep -oE '@GLIBC_[0-9]+(\.[0-9]+)+' |
  sort -uV | tail -n 1)
glibc=${glibc#@}
name=gcd-$version-Linux-$architecture-glibc${glibc#GLIBC_}
[ -f "$scratch/packages/$name.tar.gz" ] || fail "no $name.tar.gz among: $(ls "$scratch/packages")"
listing=$(tar tzf "$scratch/packages/$name.tar.gz")
for file in bin/gcd share/man/man1/gcd.1 share/man/ja/man1/gcd.1 share/man/ja/cat1/gcd.1.gz \
  share/doc/gcd/copyright; do
  grep -qx "$name/$file" <<<"$listing" || fail "the .tar.gz lacks $file"
done
# The tarball's program runs and reports, and its README says what it needs.
mkdir "$scratch/tarball"
tar xzf "$scratch/packages/$name.tar.gz" -C "$scratch/tarball"
tarball="$scratch/tarball/$name"
grep -qF "(glibc) ${glibc#GLIBC_} or newer" <<<"$(tr -s ' \n' '  ' <"$tarball/share/doc/gcd/README")" ||
  fail "the tarball's README does not name glibc ${glibc#GLIBC_}: $(cat "$tarball/share/doc/gcd/README")"
answers "$tarball/bin/gcd"
status=0
printf 'abc\r\n' | "${emulator[@]}" "$tarball/bin/gcd" >"$scratch/report" || status=$?
{ [ "$status" -eq 1 ] && grep -qF '入力値が数値ではありません' <<<"$(iconv -f cp932 -t utf-8 "$scratch/report")"; } ||
  fail "the tarball's gcd ended with status $status: $(iconv -f cp932 -t utf-8 "$scratch/report")"

# Two tools that the .deb needs, missing: packing names each in a line of its own, with its
# Debian package, and packs nothing, not even the tarball asked for first.
mkdir "$scratch/path"
for tool in /usr/bin/* /bin/*; do
  case $(basename "$tool") in
  dpkg-deb | dpkg-gencontrol) ;;
  *) ln -sf "$tool" "$scratch/path/" ;;
  esac
done
status=0
PATH="$scratch/path" pack "$build" "$scratch/toolless" tarball deb >"$scratch/toolless.log" 2>&1 ||
  status=$?
said=$(cat "$scratch/toolless.log")
{ [ "$status" -ne 0 ] && [ "$(grep -c . <<<"$said")" -eq 2 ] &&
  grep -q 'needs dpkg-deb, which is not installed (apt-get install dpkg)' <<<"$said" &&
  grep -q 'needs dpkg-gencontrol, which is not installed (apt-get install dpkg-dev)' <<<"$said"; } ||
  fail "packing without dpkg-deb and dpkg-gencontrol ended with $status: $said"
[ -z "$(find "$scratch/toolless" -type f 2>/dev/null)" ] || fail "a package was left without its tools"
echo "packed and ran: $(basename "$deb"), $name.tar.gz"
