#!/bin/sh
# source-tree.sh <source folder> files|time - what the source archive holds, or the time that
# every package and gcd.exe carry, both from one decision on what the folder is:
#   - an unpacked source archive (it has source-files): the files its source-files lists, and the
#     time in its source-date-epoch;
#   - the top of a git work tree: the files git tracks, and the last commit's time;
#   - anything else (a folder inside another work tree, a copy without git): refused, in one line.
# SOURCE_DATE_EPOCH, when set, is the time whatever the folder is.
set -eu
source=$1 wanted=$2
source_tree_errors=$(mktemp "${TMPDIR:-/tmp}/gcd-source-tree-XXXXXX")
trap 'rm -f "$source_tree_errors"' EXIT

fail() {
  echo "gcd: $*" >&2
  exit 1
}

# Prints archive or git, or fails saying why the folder is neither.
origin() {
  if [ -f "$source/source-files" ]; then
    echo archive
    return
  fi
  command -v git >/dev/null ||
    fail "$source has no source-files, and git, which would list its files, is not installed" \
      "(apt-get install git)"
  if ! top=$(git -C "$source" rev-parse --show-toplevel 2>"$source_tree_errors"); then
    # A work tree that git will not read (another owner's, say): git's own first line says why.
    [ ! -e "$source/.git" ] ||
      fail "git does not read $source as a work tree: $(head -n 1 "$source_tree_errors")"
    fail "$source is neither a git work tree nor an unpacked source archive (no source-files)"
  fi
  [ "$(cd "$top" && pwd -P)" = "$(cd "$source" && pwd -P)" ] ||
    fail "$source lies inside the git work tree $top without being its top, and has no" \
      "source-files of a source archive"
  echo git
}

# The archive's list must still be whole; git's must name files that are there.
listed_files() {
  kind=$(origin) || exit 1
  case $kind in
  archive) list=$(cat "$source/source-files") ;;
  git) list=$(git -C "$source" -c core.quotePath=false ls-files --cached) ;;
  esac
  printf '%s\n' "$list" | while IFS= read -r file; do
    [ -e "$source/$file" ] || [ -L "$source/$file" ] ||
      fail "$source lacks $file, which belongs in the source archive"
  done
  printf '%s\n' "$list"
}

packages_time() {
  if [ -n "${SOURCE_DATE_EPOCH+set}" ]; then
    epoch=$SOURCE_DATE_EPOCH origin=SOURCE_DATE_EPOCH
  else
    kind=$(origin) || exit 1
    case $kind in
    archive)
      [ -f "$source/source-date-epoch" ] ||
        fail "$source has neither git history nor the file source-date-epoch to take the" \
          "packages' time from: set SOURCE_DATE_EPOCH"
      epoch=$(cat "$source/source-date-epoch") origin="$source/source-date-epoch"
      ;;
    git)
      epoch=$(git -C "$source" log -1 --format=%ct 2>/dev/null) || epoch=""
      origin="the last commit of $source"
      ;;
    esac
  fi
  case $epoch in
  '' | *[!0-9]*) fail "$origin gives no time in seconds since 1970 (\"$epoch\")" ;;
  esac
  echo "$epoch"
}

case $wanted in
files) listed_files ;;
time) packages_time ;;
*) fail "source-tree.sh: asked for $wanted, not files or time" ;;
esac
