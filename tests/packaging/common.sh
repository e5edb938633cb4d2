# common.sh - shared by the packaging tests: a scratch folder, and a check that a gcd answers.
# NOTE: under pipefail, no pipeline may end in a reader that can leave early (grep -q): the writer
# then dies of a broken pipe now and then, and the test fails for nothing. What is checked is
# captured first and searched with a here-string.
set -euo pipefail
scratch=$(mktemp -d "${TMPDIR:-/tmp}/gcd-packaging-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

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

# The manual page at $1 shows without a warning and has every section a reader looks for.
manual_reads_well() {
  local shown warnings
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$1" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man warns about $1: $warnings"
  shown=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$1" 2>/dev/null)
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS OUTPUT 'EXIT STATUS' ENVIRONMENT DIAGNOSTICS \
    EXAMPLES 'SEE ALSO'; do
    grep -qx "$section" <<<"$shown" || fail "$1 has no section $section"
  done
  grep -qF "gcd $version" <<<"$shown" || fail "$1 does not carry version $version"
}
