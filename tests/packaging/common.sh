# shellcheck shell=bash
# common.sh - shared by the packaging tests: a scratch folder, and a check that a gcd answers.
# NOTE: under pipefail, no pipeline may end in a reader that can leave early (grep -q): the writer
# then dies of a broken pipe now and then, and the test fails for nothing. What is checked is
# captured first and searched with a here-string.
set -euo pipefail
scratch=$(mktemp -d "${TMPDIR:-/tmp}/gcd-packaging-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# shellcheck source=../support/other_filesystem.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/other_filesystem.sh"

# Packs what the build folder $1 made into the folder $2, as its target `packages` does into the
# build folder: pack <build folder> <folder> [deb|tarball|source|zip...]
pack() {
  "$(dirname "${BASH_SOURCE[0]}")/../../packaging/pack.sh" "$@"
}

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# What starts a program built for another processor (qemu-user and its options); the Linux tests
# take it after their first three arguments.
emulator=()

# The program at $1 answers a pair with the right line and ends with status 0.
answers() {
  local output status=0
  output=$(printf '12 18\r\n0 0\r\n' | "${emulator[@]}" "$1" | iconv -f cp932 -t utf-8) ||
    status=$?
  [ "$status" -eq 0 ] || fail "$1 ended with status $status"
  grep -qF '12 と18 の最大公約数は6 です' <<<"$output" || fail "$1 wrote: $output"
}

# A folder for LOCPATH with the locale ja_JP.UTF-8, which the machine may lack.
japanese_locales() {
  mkdir -p "$scratch/locale"
  [ -e "$scratch/locale/ja_JP.UTF-8/LC_CTYPE" ] ||
    localedef -i ja_JP -f UTF-8 "$scratch/locale/ja_JP.UTF-8" >/dev/null 2>&1 || true
  [ -e "$scratch/locale/ja_JP.UTF-8/LC_CTYPE" ] ||
    fail "localedef could not make ja_JP.UTF-8 (Debian package locales)"
  echo "$scratch/locale"
}

# The manual page at $1 formats without a warning under each of the locales that follow it.
manual_formats_cleanly() {
  local page=$1 locpath locale warnings
  locpath=$(japanese_locales)
  shift
  for locale in "$@"; do
    warnings=$(LOCPATH=$locpath LC_ALL=$locale MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man warns about $page under $locale: $warnings"
  done
}

# The manual page at $1 shows without a warning and has every section a reader looks for.
manual_reads_well() {
  local shown
  manual_formats_cleanly "$1" C C.UTF-8 ja_JP.UTF-8
  shown=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$1" 2>/dev/null)
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS OUTPUT 'EXIT STATUS' ENVIRONMENT DIAGNOSTICS \
    EXAMPLES 'SEE ALSO'; do
    grep -qx "$section" <<<"$shown" || fail "$1 has no section $section"
  done
  grep -qF "gcd ${version:?}" <<<"$shown" || fail "$1 does not carry version $version"
}

# The Japanese manual page at $1 shows without a warning at a Japanese terminal and has the
# sections of a Japanese page.
japanese_manual_reads_well() {
  local shown
  manual_formats_cleanly "$1" ja_JP.UTF-8
  shown=$(LOCPATH=$(japanese_locales) LC_ALL=ja_JP.UTF-8 MANWIDTH=80 man -l "$1" 2>/dev/null)
  for section in 名前 書式 説明 オプション 終了ステータス 環境 例 関連項目; do
    grep -qx "$section" <<<"$shown" || fail "$1 has no section $section"
  done
  grep -qF "gcd ${version:?}" <<<"$shown" || fail "$1 does not carry version $version"
  # roff joins two source lines with a blank, which after 、 or 。 reads as a typo; lines wide
  # enough that no blank becomes a line break show each one. grep reads the page as UTF-8
  # whatever the caller's locale: in the C locale it would match bytes, and the last byte of も
  # is the last byte of 、.
  local blanks
  blanks=$(LOCPATH=$(japanese_locales) LC_ALL=ja_JP.UTF-8 MANWIDTH=400 man -l "$1" 2>/dev/null |
    LC_ALL=C.UTF-8 grep -E '[、。] ' || true)
  [ -z "$blanks" ] || fail "$1 has a blank after 、 or 。: $blanks"
}
