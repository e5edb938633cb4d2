#!/usr/bin/env bash
# source_package_test.sh <build folder> <version> ... - makes the source archive, checks that it
# holds what git tracks and nothing else, and builds and runs the program from nothing but what it
# holds, with this machine's own compiler. Unpacked inside another git work tree, the archive
# packs again whole, or packing refuses in one line.
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
build=$1 version=$2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

# An untracked file and folder, as a user's notes and an editor leave them, for this run only.
in_git=false
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  in_git=true
  untracked="untracked-$(basename "$scratch")"
  trap 'rm -rf "$scratch" "$source_dir/$untracked.txt" "$source_dir/.$untracked"' EXIT
  echo "notes" >"$source_dir/$untracked.txt"
  mkdir "$source_dir/.$untracked" && echo "{}" >"$source_dir/.$untracked/settings.json"
fi

pack "$build" "$scratch/packages" source
tar xzf "$scratch/packages/gcd-$version.tar.gz" -C "$scratch"
source_tree="$scratch/gcd-$version"
[ ! -e "$source_tree/.git" ] || fail "the source archive holds .git"
[ -z "$(find "$source_tree" -maxdepth 1 -name 'build*')" ] || fail "the source archive holds a build"
if $in_git; then
  held=$(cd "$source_tree" && find . -type f -printf '%P\n' | LC_ALL=C sort)
  tracked=$( (git -C "$source_dir" -c core.quotePath=false ls-files
    printf '%s\n' source-date-epoch source-files source-version) | LC_ALL=C sort)
  [ "$held" = "$tracked" ] ||
    fail "the source archive is not what git tracks: $(diff <(echo "$tracked") <(echo "$held"))"
  [ -z "$(find "$source_tree" -name ".untracked-*" -o -name "untracked-*")" ] ||
    fail "the source archive holds an untracked file or folder"
  # A build from the archive, without git, takes the packages' time from it.
  [ "$(cat "$source_tree/source-date-epoch")" = "${SOURCE_DATE_EPOCH:-$(git -C "$source_dir" log -1 --format=%ct)}" ] ||
    fail "source-date-epoch holds $(cat "$source_tree/source-date-epoch"), not the last commit's time"
else
  echo "not in a git work tree: the archive's file list was not compared with git's"
fi
shown_on_failure cmake -S "$source_tree" -B "$scratch/build" ||
  fail "configuring the archive failed"
cmake_build "$scratch/build" --target gcd manual_page user_readme || fail "building the archive failed"
answers "$scratch/build/gcd"
# Without git, the build from the archive calls itself what the build that packed it did.
built_version=$("$scratch/build/gcd" --version | tr -d '\r')
[ "$built_version" = "gcd $version" ] || fail "the archive's build says $built_version, not gcd $version"

# Unpacked inside another git work tree, which does not track it: whole, the same bytes, from the
# list and the time the archive carries; without its list or short of a file it lists, refused
# in one line that says why, and no archive is left.
git init -q "$scratch/work-tree"
tar xzf "$scratch/packages/gcd-$version.tar.gz" -C "$scratch/work-tree"
nested="$scratch/work-tree/gcd-$version"
shown_on_failure cmake -S "$nested" -B "$scratch/nested-build" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON ||
  fail "configuring the archive inside a git work tree failed"
env -u SOURCE_DATE_EPOCH "$nested/packaging/pack.sh" "$scratch/nested-build" "$scratch/nested" source ||
  fail "packing the archive inside a git work tree failed"
cmp "$scratch/packages/gcd-$version.tar.gz" "$scratch/nested/gcd-$version.tar.gz" >&2 ||
  fail "the archive packed inside a git work tree is not the archive it was unpacked from"
while IFS=: read -r removed reason; do
  mv "$nested/$removed" "$scratch/set-aside"
  status=0
  env -u SOURCE_DATE_EPOCH "$nested/packaging/pack.sh" "$scratch/nested-build" \
    "$scratch/refused" source >"$scratch/refused.log" 2>&1 || status=$?
  said=$(cat "$scratch/refused.log")
  { [ "$status" -ne 0 ] && [ "$(grep -c . <<<"$said")" -eq 1 ] && grep -qF "$reason" <<<"$said"; } ||
    fail "without $removed, packing inside a git work tree ended with $status: $said"
  [ -z "$(find "$scratch/refused" -type f 2>/dev/null)" ] || fail "without $removed, an archive was left"
  mv "$scratch/set-aside" "$nested/$removed"
done <<<"source-files:lies inside the git work tree
src/main.cpp:lacks src/main.cpp, which belongs in the source archive"

# Packing is all or nothing: the archive short of a file it lists refuses the source package after
# the .deb and the tarball are made, and neither is left.
mv "$source_tree/README.md" "$scratch/set-aside"
status=0
"$source_tree/packaging/pack.sh" "$scratch/build" "$scratch/partial" deb tarball source \
  >"$scratch/partial.log" 2>&1 || status=$?
mv "$scratch/set-aside" "$source_tree/README.md"
{ [ "$status" -ne 0 ] && grep -qF 'lacks README.md' "$scratch/partial.log"; } ||
  fail "packing without README.md ended with $status: $(cat "$scratch/partial.log")"
[ -z "$(find "$scratch/partial" -type f 2>/dev/null)" ] ||
  fail "a refused source archive left $(ls "$scratch/partial")"

# Without git, without the archive's time and without SOURCE_DATE_EPOCH, packing names what is
# missing and packs nothing.
rm "$source_tree/source-date-epoch"
status=0
env -u SOURCE_DATE_EPOCH "$source_tree/packaging/pack.sh" "$scratch/build" "$scratch/timeless" \
  tarball >"$scratch/timeless.log" 2>&1 || status=$?
[ "$status" -ne 0 ] || fail "packing went on without a time"
grep -q 'neither git history nor the file' <<<"$(tr -s ' \n' '  ' <"$scratch/timeless.log")" ||
  fail "packing without a time said: $(cat "$scratch/timeless.log")"
[ -z "$(find "$scratch/timeless" -name '*.tar.gz' 2>/dev/null)" ] || fail "a package was left"
echo "built from the source archive and ran"
