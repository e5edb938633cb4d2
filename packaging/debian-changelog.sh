#!/bin/sh
# debian-changelog.sh <CHANGELOG.md> <maintainer> <version> <time> - writes CHANGELOG.md in the
# form Debian keeps a native package's changelog in: one entry for each released version ("## 1.0.0
# - 2026-12-18 19:30 UTC"), newest first, each item wrapped within 80 columns, as plain text: the
# backticks that mark commands and names in Markdown are left out. A section without a version and
# a date (Unreleased) is left out until it is released. A build between releases (its version is
# not the newest entry's) gets an entry of its own on top, which dpkg then names the package after,
# dated <time> (seconds since 1970) or, where that is not later, a minute after the newest entry.
set -eu
newest=$(sed -n 's/^## \([0-9][0-9.]*\) - .*/\1/p' "$1" | head -n 1)
if [ "$3" != "$newest" ]; then
  released=$(sed -n 's/^## [0-9][0-9.]* - \([0-9-]*\)\( \([0-9:]*\) UTC\)*$/\1 \3/p' "$1" | head -n 1)
  released=$(date -u -d "${released% } UTC" +%s)
  when=$4
  [ "$when" -gt "$released" ] || when=$((released + 60))
  printf 'gcd (%s) unstable; urgency=medium\n\n' "$3"
  printf '  * A build of a commit after %s, between two releases: its changes are\n' "$newest"
  printf '    written in the changelog of the release that brings them.\n'
  printf '\n -- %s  %s\n\n' "$2" "$(LC_ALL=C date -u -R -d "@$when")"
fi
awk -v maintainer="$2" '
function flush_item(   words, count, i, line) {
  if (item == "") return
  gsub(/`/, "", item)
  count = split(item, words, " ")
  line = "  *"
  for (i = 1; i <= count; i++) {
    if (length(line) + 1 + length(words[i]) > 78) { print line; line = "   " }
    line = line " " words[i]
  }
  print line
  item = ""
}
function close_entry(   cmd, stamp) {
  flush_item()
  if (version == "") return
  cmd = "LC_ALL=C date -u -R -d \"" when "\""
  cmd | getline stamp
  close(cmd)
  printf "\n -- %s  %s\n", maintainer, stamp
  version = ""
}
/^## / {
  close_entry()
  if ($0 ~ /^## [0-9][^ ]* - [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]( [0-9][0-9]:[0-9][0-9] UTC)?$/) {
    if (entries++) printf "\n"
    version = $2
    when = $4 ($5 == "" ? " 00:00" : " " $5) " UTC"
    printf "gcd (%s) unstable; urgency=medium\n\n", version
  }
  next
}
version == "" { next }
/^- / { flush_item(); item = substr($0, 3); next }
/^  [^ ]/ && item != "" { item = item " " substr($0, 3); next }
/^$/ { flush_item(); next }
END { close_entry() }
' "$1"
