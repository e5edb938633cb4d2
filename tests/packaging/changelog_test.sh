#!/usr/bin/env bash
# changelog_test.sh <build folder> <version> - CHANGELOG.md has one dated section for each
# version and none left unreleased; the changelog that the .deb carries, made from it and read
# by dpkg-parsechangelog, has its versions strictly decreasing, its dates never increasing, and
# the program's own version newest; it is plain text, with none of Markdown's marks.
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
build=$1 version=$2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
command -v dpkg-parsechangelog >/dev/null ||
  fail "dpkg-parsechangelog is not installed (apt-get install dpkg-dev)"

sections=$(grep '^## ' "$source_dir/CHANGELOG.md")
odd=$(grep -vE '^## [0-9]+(\.[0-9]+)+ - [0-9]{4}-[0-9]{2}-[0-9]{2}( [0-9]{2}:[0-9]{2} UTC)?$' \
  <<<"$sections" || true)
[ -z "$odd" ] || fail "CHANGELOG.md has a section that is no released version: $odd"
repeated=$(awk '{ print $2 }' <<<"$sections" | sort | uniq -d)
[ -z "$repeated" ] || fail "CHANGELOG.md has more than one section for $repeated"

entries=$(dpkg-parsechangelog -l "$build/packaging/changelog" --all --format rfc822)
versions=$(sed -n 's/^Version: //p' <<<"$entries")
dates=$(sed -n 's/^Date: //p' <<<"$entries")
# A build between releases is <release>+<commits since>.g<commit>, with an entry of its own first.
released=$(awk '{ print $2 }' <<<"$sections")
newest=$(head -n 1 <<<"$released")
if [ "$version" != "$newest" ]; then
  [[ $version =~ ^$newest\+([0-9]+\.)?g[0-9a-f]{12}$ ]] ||
    fail "version $version is neither $newest nor a build after it ($newest+<commits>.g<commit>)"
  released=$version$'\n'$released
fi
[ "$versions" = "$released" ] ||
  fail "the Debian changelog's versions ($(tr '\n' ' ' <<<"$versions")) are not CHANGELOG.md's"
[ "$(head -n 1 <<<"$versions")" = "$version" ] || fail "the newest entry is not $version"
marked=$(grep -nE '`|\*\*|\]\(' "$build/packaging/changelog" || true)
[ -z "$marked" ] || fail "the Debian changelog keeps Markdown's marks: $marked"
[ "$("$build/gcd" --version | tr -d '\r')" = "gcd $(head -n 1 <<<"$versions")" ] ||
  fail "gcd --version says $("$build/gcd" --version), the changelog $(head -n 1 <<<"$versions")"

# On a clone: the commit that dated the newest entry's heading is that release, and a commit after
# it is <release>+1.g<commit>. (Where that heading is not committed yet, the first half waits.)
if [ "$(git -C "$source_dir" rev-parse --is-shallow-repository 2>/dev/null)" = false ]; then
  clone=$scratch/clone
  git clone -q --no-hardlinks --no-checkout "$source_dir" "$clone"
  git -C "$clone" checkout -q --detach "$(git -C "$source_dir" rev-parse HEAD)"
  # The last commit's newest entry, which the work tree may have moved on from.
  newest=$(sed -n 's/^## \([0-9][0-9.]*\) - .*/\1/p' "$clone/CHANGELOG.md" | head -n 1)
  dated=$(git -C "$clone" log --first-parent -1 --format=%H -G "^## ${newest//./\\.} - " -- CHANGELOG.md)
  if [ -n "$dated" ]; then
    git -C "$clone" checkout -q --detach "$dated"
    said=$("$source_dir/packaging/source-tree.sh" "$clone" version)
    [ "$said" = "$newest" ] || fail "the commit that dated $newest calls itself $said"
  fi
  git -C "$clone" -c user.name=gcd -c user.email=gcd@example.org commit -q --allow-empty -m later
  said=$("$source_dir/packaging/source-tree.sh" "$clone" version)
  after=$newest+1.g$(git -C "$clone" rev-parse --short=12 HEAD)
  [ -z "$dated" ] || [ "$said" = "$after" ] || fail "a commit after $newest calls itself $said, not $after"
  [[ $said == "$newest"+* ]] || fail "a commit after $newest calls itself $said"
fi

previous_version="" previous_time=""
while IFS=$'\t' read -r entry_version entry_date; do
  entry_time=$(date -d "$entry_date" +%s) || fail "$entry_version has the date $entry_date"
  if [ -n "$previous_version" ]; then
    dpkg --compare-versions "$previous_version" gt "$entry_version" ||
      fail "$entry_version follows $previous_version"
    [ "$entry_time" -le "$previous_time" ] ||
      fail "$entry_version ($entry_date) is dated after $previous_version, which follows it"
  fi
  previous_version=$entry_version previous_time=$entry_time
done < <(paste <(echo "$versions") <(echo "$dates"))
echo "changelog: $(tr '\n' ' ' <<<"$versions")in order"
