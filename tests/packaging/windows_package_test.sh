#!/usr/bin/env bash
# windows_package_test.sh <Windows build folder> <version> - makes the .zip and lists it: gcd.exe,
# and README.txt, README.ja.txt and LICENSE.txt as plain text with CR LF line ends.
source "$(dirname "$0")/common.sh"
build=$1 version=$2
(cd "$build" && cpack -G ZIP -B "$scratch/packages" >/dev/null)
zip="$scratch/packages/gcd-$version-win32.zip"
listing=$(cd "$scratch" && cmake -E tar tf "$zip")
for file in gcd.exe README.txt README.ja.txt LICENSE.txt; do
  grep -qx "gcd-$version-win32/$file" <<<"$listing" || fail "the .zip lacks $file: $listing"
done
(cd "$scratch" && cmake -E tar xf "$zip")
for text in README.txt README.ja.txt LICENSE.txt; do
  file="$scratch/gcd-$version-win32/$text"
  [ "$(grep -c $'\n' "$file")" -gt 0 ] || fail "$text is empty"
  ! grep -qv $'\r$' "$file" || fail "$text has a line without CR LF"
done
for text in README.txt README.ja.txt; do
  grep -qF "gcd $version" "$scratch/gcd-$version-win32/$text" || fail "$text version"
done
# The Japanese README is UTF-8 behind a byte-order mark, as the English one is, and holds Japanese.
readme_ja="$scratch/gcd-$version-win32/README.ja.txt"
[ "$(head -c 3 "$readme_ja" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "README.ja.txt has no BOM"
iconv -f UTF-8 -t UTF-8 "$readme_ja" >/dev/null || fail "README.ja.txt is not UTF-8"
LC_ALL=C grep -q $'[\x80-\xFF]' "$readme_ja" || fail "README.ja.txt holds no Japanese"
# Its sample report shows a stated placeholder, not the offset of some other build.
for text in README.txt README.ja.txt; do
  ! grep -qE " [0-9A-F]{8} " "$scratch/gcd-$version-win32/$text" || fail "$text shows an offset"
done
echo "packed: $(basename "$zip")"
