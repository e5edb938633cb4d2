#!/usr/bin/env bash
# reproducible_test.sh <build folder> <version> <Debian architecture> - builds the program and its
# packages twice, each time otherwise: first from a git work tree that holds this one's tracked
# files as they are at the start, with umask 022 in UTC, its time from the last commit; then from
# the source archive that the first made (no git: its time from the archive), on another
# filesystem where there is one, with umask 027 in Asia/Tokyo, some seconds later. Each artifact
# must be the same bytes; the packages hold only modes 0755 and 0644, owned by root.
# The two copies of whatever differs are kept in <build folder>/differences/reproducible, where
# diffoscope reads them.
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
build=$1 version=$2 architecture=$3
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
# Taken once: a commit made while the test runs changes neither build's time.
last_commit_time=$(git -C "$source_dir" log -1 --format=%ct)

# Builds what is packed (without GoogleTest, no test) and packs it:
#   build_and_pack <source> <folder> <umask> <TZ>
build_and_pack() {
  (
    umask "$3"
    export TZ=$4
    unset SOURCE_DATE_EPOCH
    shown_on_failure cmake -S "$1" -B "$2/build" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON ||
      fail "configuring $1 failed"
    cmake_build "$2/build" || fail "building $1 failed"
    shown_on_failure "$1/packaging/pack.sh" "$2/build" "$2/packages" || fail "packing $1 failed"
  )
}

# A git work tree of its own, at its top: this one's history, so that it has the same commit, time
# and version, and its tracked files as they are now. Built from this work tree itself, a file
# edited while the first build runs would go into its source archive, and so into the second
# build, but not into the first, and the two would differ for that alone.
copy_of_work_tree() {
  local copy=$1
  git clone -q --shared --no-checkout "$source_dir" "$copy"
  git -C "$copy" reset -q
  "$source_dir/packaging/source-tree.sh" "$source_dir" files | tr '\n' '\0' |
    (cd "$source_dir" && xargs -0 cp -P --parents -t "$copy")
  git -C "$copy" add --all --force
}

other_filesystem_folder reproducible

first="$scratch/first" second="$other_filesystem/second"
copy_of_work_tree "$first/gcd"
build_and_pack "$first/gcd" "$first" 022 UTC
mkdir -p "$second"
tar xzf "$first/packages/gcd-$version.tar.gz" -C "$second"
sleep 1
build_and_pack "$second/gcd-$version" "$second" 027 Asia/Tokyo

tarball=$(cd "$first" && ls packages/gcd-"$version"-Linux-*.tar.gz)
artifacts=(build/gcd build/gcd.1 build/gcd.ja.1 build/gcd.ja.1.formatted.gz build/packaging/README
  build/packaging/changelog build/packaging/copyright "packages/gcd_${version}_${architecture}.deb"
  "$tarball" "packages/gcd-$version.tar.gz")
pairs=()
for artifact in "${artifacts[@]}"; do pairs+=("$first/$artifact" "$second/$artifact"); done
same_bytes "$build/differences/reproducible" "${pairs[@]}"

# Modes, owners and times as the packages hold them: each entry's mode, owner and time.
deb_entries=$(dpkg-deb --fsys-tarfile "$first/packages/gcd_${version}_${architecture}.deb" |
  TZ=UTC tar tv --full-time)
tarball_entries=$(TZ=UTC tar tvzf "$first/$tarball" --full-time)
source_entries=$(TZ=UTC tar tvzf "$first/packages/gcd-$version.tar.gz" --full-time)
commit_time=$(TZ=UTC date -d "@$last_commit_time" '+%F %T')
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
