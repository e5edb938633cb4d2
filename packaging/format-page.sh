#!/bin/sh
# format-page.sh <page> <formatted page> - the Japanese manual page formatted for UTF-8 at 80
# columns, gzipped, as man-db keeps a formatted copy: installed as share/man/ja/cat1/gcd.1.gz
# beside share/man/ja/man1/gcd.1 with the same time, it is the copy that man shows at such a
# terminal before looking in its own cache. Otherwise the first `man -L ja gcd` of a C locale
# would leave a copy in that cache with every Japanese character dropped, which man would then
# show to every locale. man-db itself formats it, into a cache of this script's own.
set -eu
page=$1 formatted=$2
command -v man >/dev/null ||
  { echo "gcd: formatting the Japanese manual page needs man (apt-get install man-db)" >&2; exit 1; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/gcd-format-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/man/ja/man1" "$scratch/cat/ja/cat1"
cp "$page" "$scratch/man/ja/man1/gcd.1"
printf 'MANDATORY_MANPATH %s\nMANDB_MAP %s %s\n' "$scratch/man" "$scratch/man" "$scratch/cat" \
  >"$scratch/manpath.config"
env -i PATH="$PATH" LC_ALL=C.UTF-8 MANWIDTH=80 MANPAGER=cat MANPATH="$scratch/man" \
  man -C "$scratch/manpath.config" -L ja gcd >/dev/null
[ -s "$scratch/cat/ja/cat1/gcd.1.gz" ] || { echo "gcd: man kept no formatted copy of $page" >&2; exit 1; }
gzip -dc "$scratch/cat/ja/cat1/gcd.1.gz" | gzip -9n >"$formatted.new"
touch -r "$page" "$formatted.new"
mv "$formatted.new" "$formatted"
