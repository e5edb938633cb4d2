#!/usr/bin/env bash
# source_package_test.sh <build folder> <version> ... - makes the source archive, checks that it
# holds what git tracks and nothing else, and builds and runs the program from nothing but what it
# holds, with this machine's own compiler.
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

(cd "$build" && cpack --config CPackSourceConfig.cmake -B "$scratch/packages" >/dev/null)
tar xzf "$scratch/packages/gcd-$version.tar.gz" -C "$scratch"
source_tree="$scratch/gcd-$version"
[ ! -e "$source_tree/.git" ] || fail "the source archive holds .git"
[ -z "$(find "$source_tree" -maxdepth 1 -name 'build*')" ] || fail "the source archive holds a build"
if $in_git; then
  held=$(cd "$source_tree" && find . -type f -printf '%P\n' | LC_ALL=C sort)
  tracked=$( (git -C "$source_dir" -c core.quotePath=false ls-files; echo source-date-epoch) |
    LC_ALL=C sort)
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
cmake -S "$source_tree" -B "$scratch/build" >/dev/null
cmake --build "$scratch/build" -j "$(nproc)" --target gcd >/dev/null
answers "$scratch/build/gcd"

# Without git, without the archive's time and without SOURCE_DATE_EPOCH, cpack names what is
# missing and packs nothing.
rm "$source_tree/source-date-epoch"
status=0
(cd "$scratch/build" && env -u SOURCE_DATE_EPOCH cpack -G TGZ -B "$scratch/timeless") \
  >"$scratch/timeless.log" 2>&1 || status=$?
[ "$status" -ne 0 ] || fail "cpack packed without a time"
grep -q 'neither git history nor the file' <<<"$(tr -s ' \n' '  ' <"$scratch/timeless.log")" ||
  fail "cpack without a time said: $(cat "$scratch/timeless.log")"
[ -z "$(find "$scratch/timeless" -name '*.tar.gz' 2>/dev/null)" ] || fail "a package was left"
echo "built from the source archive and ran"
