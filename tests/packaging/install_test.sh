#!/usr/bin/env bash
# install_test.sh <build folder> <version> <Debian architecture> [emulator...] - installs into a
# scratch prefix and runs what is there.
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
build=$1 version=$2
emulator=("${@:4}")
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
answers "$scratch/prefix/bin/gcd"
manual_reads_well "$scratch/prefix/share/man/man1/gcd.1"
japanese_manual_reads_well "$scratch/prefix/share/man/ja/man1/gcd.1"
# man finds the Japanese page by its language, the English one otherwise.
shown=$(MANPATH="$scratch/prefix/share/man" LOCPATH=$(japanese_locales) LC_ALL=ja_JP.UTF-8 \
  MANWIDTH=80 man -L ja gcd 2>/dev/null)
grep -qx 名前 <<<"$shown" || fail "man -L ja gcd does not show the Japanese page: $shown"
shown=$(MANPATH="$scratch/prefix/share/man" LC_ALL=C MANWIDTH=80 man gcd 2>/dev/null)
grep -qx NAME <<<"$shown" || fail "man gcd does not show the English page: $shown"
[ -f "$scratch/prefix/share/doc/gcd/copyright" ] || fail "no copyright file"
echo "installed and ran: $scratch/prefix/bin/gcd"
