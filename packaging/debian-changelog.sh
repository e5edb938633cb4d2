#!/bin/sh
# debian-changelog.sh <CHANGELOG.md> <maintainer> - writes CHANGELOG.md in the form Debian keeps a
# native package's changelog in: one entry for each released version ("## 1.0.0 - 2026-12-18
# 19:30 UTC"), newest first, each item wrapped within 80 columns, as plain text: the backticks
# that mark commands and names in Markdown are left out. A section without a version and a date
# (Unreleased) is left out until it is released.
set -eu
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
