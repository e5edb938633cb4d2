#!/usr/bin/env bash
# newcomer_test.sh - follows README.md as a newcomer does, in a fresh minimal bookworm root (root,
# no LANG: the C locale) with this tree checked out in it: the quick start's two lines, each to
# its end.
# The first installs what the program needs, builds it and starts it (with no standard input it
# just ends), and the manual page it names then shows with nothing on standard error; the second
# installs the test packages and runs the whole default workflow, the suite included. Both lines
# are read from README.md itself, so what runs is what it says; README.ja.md must give the same.
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

# The command lines of a README's quick start, its first section: its indented blocks but the
# examples, whose first line starts with "$ " (an empty line does not end a block).
quick_start_lines() {
  awk '/^## / { sections++ }
    sections == 1 && /^    / {
      if (!block) { block = 1; example = /^    \$ / }
      if (!example) print substr($0, 5)
      next
    }
    /^$/ { next }
    { block = 0 }' "$1"
}
mapfile -t lines < <(quick_start_lines "$source_dir/README.md")
[ "${#lines[@]}" -eq 2 ] || fail "README.md's quick start gives ${#lines[@]} command lines, not 2"
build_and_start=${lines[0]} tests=${lines[1]}
[ "$(quick_start_lines "$source_dir/README.ja.md")" = "$(printf '%s\n' "${lines[@]}")" ] ||
  fail "README.ja.md's quick start does not give README.md's two lines"
[[ $tests == *"cmake --workflow --preset default"* ]] || fail "the second line runs no test: $tests"
quick_start=$(awk '/^## / { within = ($0 == "## Quick start") } within' "$source_dir/README.md" |
  tr -s ' \n' '  ')
# shellcheck disable=SC2016 # the backticks are the README's, for grep to match
manual=$(grep -oE '`man -l [^`]*`' <<<"$quick_start$(tr -s ' \n' '  ' <"$source_dir/README.md")" |
  sed -n 1p | tr -d '`')
[ -n "$manual" ] || fail "README.md names no man -l command for the page it builds"

root="$scratch/root"
"$fresh_root" make bookworm "$root"
# The last commit checked out from this repository, with the work tree's changes to the files git
# tracks on top.
git clone -q --no-hardlinks --no-checkout "$source_dir" "$root/root/gcd"
git -C "$root/root/gcd" checkout -q --detach "$(git -C "$source_dir" rev-parse HEAD)"
git -C "$source_dir" ls-files -z | tar -C "$source_dir" --null -T - --ignore-failed-read -cf - |
  tar -C "$root/root/gcd" -xf -

# in_root <command>: runs it in the root's copy of the tree, with no standard input.
in_root() {
  "$fresh_root" run "$root" "cd gcd && $1" </dev/null >"$scratch/log" 2>&1 ||
    fail "$1 failed in a fresh bookworm root: $(grep -E 'FAILED|\(Failed\)' "$scratch/log")
$(tail -n 30 "$scratch/log")"
}

in_root "$build_and_start"
in_root "$manual >/root/manual 2>/root/manual.warnings || { cat /root/manual.warnings; exit 1; }"
[ -s "$root/root/manual" ] || fail "$manual showed nothing"
[ ! -s "$root/root/manual.warnings" ] || fail "$manual warned: $(cat "$root/root/manual.warnings")"

in_root "$tests"
! grep -A 3 'CMake Warning' "$scratch/log" || fail "the test line's configure warned (above)"
grep -qE '^100% tests passed' "$scratch/log" || fail "the suite did not pass: $(tail -n 30 "$scratch/log")"
echo "README.md followed in a fresh bookworm root: $build_and_start; $manual; $tests:" \
  "$(grep -E '^100% tests passed' "$scratch/log")"
