#!/usr/bin/env bash
# reproducible_test.sh <build folder> <version> - builds the program and its packages twice, each
# time otherwise: first from this work tree with umask 022 in UTC, its time from the last commit;
# then from the source archive that the first made (no git: its time from the archive), on
# another filesystem where there is one, with umask 027 in Asia/Tokyo, some seconds later. Each
# artifact must be the same bytes; the packages hold only modes 0755 and 0644, owned by root.
# A difference is best read with diffoscope on the two files named.
source "$(dirname "$0")/common.sh"
build=$1 version=$2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

# Builds what is packed (without GoogleTest, no test) and packs it:
#   build_and_pack <source> <folder> <umask> <TZ>
build_and_pack() {
  (
    umask "$3"
    export TZ=$4
    unset SOURCE_DATE_EPOCH
    cmake -S "$1" -B "$2/build" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >/dev/null 2>&1 ||
      fail "configuring $1 failed"
    cmake --build "$2/build" -j "$(nproc)" >/dev/null || fail "building $1 failed"
    "$1/packaging/pack.sh" "$2/build" "$2/packages" >/dev/null
  ) || fail "packing $1 failed"
}

other_filesystem_folder reproducible

first="$scratch/first" second="$other_filesystem/second"
build_and_pack "$source_dir" "$first" 022 UTC
mkdir -p "$second"
tar xzf "$first/packages/gcd-$version.tar.gz" -C "$second"
sleep 1
build_and_pack "$second/gcd-$version" "$second" 027 Asia/Tokyo

tarball=$(cd "$first" && ls packages/gcd-"$version"-Linux-*.tar.gz)
artifacts=(build/gcd build/gcd.1 build/gcd.ja.1.formatted.gz "packages/gcd_${version}_amd64.deb"
  "$tarball" "packages/gcd-$version.tar.gz")
for artifact in "${artifacts[@]}"; do
  [ -f "$first/$artifact" ] || fail "the first build made no $artifact"
  cmp "$first/$artifact" "$second/$artifact" >&2 ||
    fail "$artifact differs between the two builds (diffoscope shows how)"
done

# Modes, owners and times as the packages hold them: each entry's mode, owner and time.
deb_entries=$(dpkg-deb --fsys-tarfile "$first/packages/gcd_${version}_amd64.deb" |
  TZ=UTC tar tv --full-time)
tarball_entries=$(TZ=UTC tar tvzf "$first/$tarball" --full-time)
source_entries=$(TZ=UTC tar tvzf "$first/packages/gcd-$version.tar.gz" --full-time)
commit_time=$(TZ=UTC date -d "@$(git -C "$source_dir" log -1 --format=%ct)" '+%F %T')
for entries in "$deb_entries" "$tarball_entries" "$source_entries"; do
  odd=$(grep -vE '^(drwxr-xr-x|-rwxr-xr-x|-rw-r--r--) (root/root|0/0) ' <<<"$entries" || true)
  [ -z "$odd" ] || fail "entries with another mode or owner: $odd"
  stale=$(grep -vF " $commit_time " <<<"$entries" || true)
  [ -z "$stale" ] || fail "entries without the last commit's time ($commit_time): $stale"
done
[ "$(awk '{ print $6 }' <<<"$tarball_entries")" = "$(awk '{ print $6 }' <<<"$tarball_entries" |
  LC_ALL=C sort)" ] || fail "the tarball's entries are not sorted: $tarball_entries"

# SOURCE_DATE_EPOCH, when it is given, is the time of every entry.
SOURCE_DATE_EPOCH=1000000000 pack "$second/build" "$scratch/given" tarball ||
  fail "packing with SOURCE_DATE_EPOCH failed"
given=$(TZ=UTC tar tvzf "$scratch/given/${tarball#packages/}" --full-time)
! grep -vF ' 2001-09-09 01:46:40 ' <<<"$given" || fail "SOURCE_DATE_EPOCH=1000000000 not honoured"
echo "the same bytes from both builds: ${artifacts[*]}"
