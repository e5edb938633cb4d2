#!/bin/sh
# source-tree.sh <source folder> files|time|version - what the source archive holds, the time
# that every package and gcd.exe carry, or the version that the build calls itself, all from one
# decision on what the folder is:
#   - an unpacked source archive (it has source-files): the files its source-files lists, the
#     time in its source-date-epoch and the version in its source-version;
#   - the top of a git work tree: the files git tracks, the last commit's time, and the version
#     of CHANGELOG.md's newest entry where the last commit is the one that dated that entry's
#     heading, else <version>+<commits since that one>.g<commit> (+g<commit> where the history
#     does not reach it), a build between two releases;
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

# The release is the first-parent commit that last changed the newest entry's heading (its
# version or date): a merge that brings the entry in counts, a commit on a side branch does not.
build_version() {
  kind=$(origin) || exit 1
  if [ "$kind" = archive ]; then
    [ -f "$source/source-version" ] || fail "$source has no source-version to take its version from"
    cat "$source/source-version"
    return
  fi
  release=$(sed -n 's/^## \([0-9][0-9.]*\) - .*/\1/p' "$source/CHANGELOG.md" | head -n 1)
  [ -n "$release" ] || fail "$source/CHANGELOG.md has no entry \"## <version> - <date>\""
  commit=$(git -C "$source" rev-parse --short=12 HEAD)
  dated=$(git -C "$source" log --first-parent -1 --format=%H \
    -G "^## $(printf '%s' "$release" | sed 's/\./\\./g') - " -- CHANGELOG.md)
  if [ -z "$dated" ] || [ "$(git -C "$source" rev-parse --is-shallow-repository)" = true ]; then
    echo "$release+g$commit"
  elif [ "$dated" = "$(git -C "$source" rev-parse HEAD)" ]; then
    echo "$release"
  else
    echo "$release+$(git -C "$source" rev-list --count --first-parent "$dated..HEAD").g$commit"
  fi
}

case $wanted in
files) listed_files ;;
time) packages_time ;;
version) build_version ;;
*) fail "source-tree.sh: asked for $wanted, not files, time or version" ;;
esac
