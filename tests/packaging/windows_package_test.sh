#!/usr/bin/env bash
# windows_package_test.sh <Windows build folder> <version> - makes the .zip and lists it: gcd.exe,
# and README.txt, README.ja.txt and LICENSE.txt as plain text with CR LF line ends. Then builds
# gcd.exe and the .zip once more, in another folder (on another filesystem where there is one),
# with umask 027 in Asia/Tokyo, and holds both to the same bytes: the two copies of whatever
# differs are kept in <build folder>/differences/windows_package, where diffoscope reads them.
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
build=$1 version=$2
pack "$build" "$scratch/packages" zip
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
# The link time in gcd.exe's header is the last commit's (or SOURCE_DATE_EPOCH), and so are the
# zip's times, in UTC, to the even second at or before it (a zip's times go in two-second steps).
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$source_dir" log -1 --format=%ct)}
link_time=$(i686-w64-mingw32-objdump -p "$build/gcd.exe" | awk '/^Time\/Date/ { $1 = ""; print }')
[ "$(date -u -d "$link_time UTC" +%s)" = "$epoch" ] || fail "gcd.exe was linked at$link_time"
zip_times=$(TZ=Asia/Tokyo zipinfo -T "$zip" | awk '/^[-d]/ { print $7 }' | sort -u)
[ "$zip_times" = "$(TZ=UTC date -d "@$((epoch - epoch % 2))" +%Y%m%d.%H%M%S)" ] ||
  fail "zip times: $zip_times"

other_filesystem_folder windows
(
  umask 027
  export TZ=Asia/Tokyo
  shown_on_failure cmake -S "$source_dir" -B "$other_filesystem/again" \
    -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/i686-w64-mingw32.cmake" \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON || fail "configuring the second Windows build failed"
  sleep 1
  cmake_build "$other_filesystem/again" --target gcd || fail "the second Windows build failed"
  pack "$other_filesystem/again" "$other_filesystem/again/packages" zip ||
    fail "packing the second Windows build failed"
)
same_bytes "$build/differences/windows_package" "$build/gcd.exe" "$other_filesystem/again/gcd.exe" \
  "$zip" "$other_filesystem/again/packages/gcd-$version-win32.zip"
echo "packed: $(basename "$zip"), the same bytes from a second build"
