#!/usr/bin/env bash
# windows_package_test.sh <Windows build folder> <version> - makes the .zip and lists it: gcd.exe,
# and README.txt and LICENSE.txt as plain text with CR LF line ends.
source "$(dirname "$0")/common.sh"
build=$1 version=$2
(cd "$build" && cpack -G ZIP -B "$scratch/packages" >/dev/null)
zip="$scratch/packages/gcd-$version-win32.zip"
listing=$(cd "$scratch" && cmake -E tar tf "$zip")
for file in gcd.exe README.txt LICENSE.txt; do
  grep -qx "gcd-$version-win32/$file" <<<"$listing" || fail "the .zip lacks $file: $listing"
done
(cd "$scratch" && cmake -E tar xf "$zip")
for text in README.txt LICENSE.txt; do
  file="$scratch/gcd-$version-win32/$text"
  [ "$(grep -c $'\n' "$file")" -gt 0 ] || fail "$text is empty"
  ! grep -qv $'\r$' "$file" || fail "$text has a line without CR LF"
done
grep -qF "gcd $version" "$scratch/gcd-$version-win32/README.txt" || fail "README.txt version"
# Its sample report shows a stated placeholder, not the offset of some other build.
! grep -qE ' [0-9A-F]{8} ' "$scratch/gcd-$version-win32/README.txt" || fail "README.txt shows an offset"
echo "packed: $(basename "$zip")"
