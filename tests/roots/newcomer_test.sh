#!/usr/bin/env bash
# newcomer_test.sh - follows README.md as a newcomer does, in a fresh minimal bookworm root with a
# copy of this tree: the quick start's apt line; its command, which builds and starts the program
# (with no standard input it just ends); its man -l on the page built, with nothing on standard
# error; then the test packages' apt line and the configure and build steps of the test
# command's workflow. Every command is read from README.md itself, so what runs is what it says.
# The suite itself is not run here: CI runs it in its own tree.
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
readme="$source_dir/README.md"

# The first code span of $1 that starts with $2; $1 is text with its lines joined, so that a span
# wrapped across lines reads whole.
code_span() {
  grep -oE "\`$2[^\`]*\`" <<<"$1" | sed -n 1p | tr -d '`'
}
quick_start=$(awk '/^## / { within = ($0 == "## Quick start") } within' "$readme")
quick_apt=$(code_span "$(tr -s ' \n' '  ' <<<"$quick_start")" 'apt-get install ')
build_and_start=$(grep -m 1 -E '^    ' <<<"$quick_start" | sed 's/^    //') || true
manual=$(code_span "$(tr -s ' \n' '  ' <<<"$quick_start")" 'man -l ')
tests_apt=$(code_span "$(tr -s ' \n' '  ' <"$readme")" 'apt-get install [^`]*libgtest-dev')
test_command=$(grep -m 1 -E '^    cmake --workflow --preset ' "$readme" | sed 's/^    //') || true
for command in quick_apt build_and_start manual tests_apt test_command; do
  [ -n "${!command}" ] || fail "README.md gives no $command command where this test looks for it"
done

# The configure and build steps of the test command's workflow, as CMakePresets.json lists them.
cat >"$scratch/steps.cmake" <<'CMAKE'
file(READ ${PRESETS} presets)
string(JSON workflows LENGTH "${presets}" workflowPresets)
math(EXPR last "${workflows} - 1")
foreach(workflow RANGE ${last})
  string(JSON name GET "${presets}" workflowPresets ${workflow} name)
  if(name STREQUAL WORKFLOW)
    string(JSON steps LENGTH "${presets}" workflowPresets ${workflow} steps)
    math(EXPR last_step "${steps} - 1")
    foreach(step RANGE ${last_step})
      string(JSON type GET "${presets}" workflowPresets ${workflow} steps ${step} type)
      string(JSON preset GET "${presets}" workflowPresets ${workflow} steps ${step} name)
      if(type STREQUAL "configure")
        execute_process(COMMAND ${CMAKE_COMMAND} -E echo "cmake --preset ${preset}")
      elseif(type STREQUAL "build")
        execute_process(COMMAND ${CMAKE_COMMAND} -E echo "cmake --build --preset ${preset}")
      endif()
    endforeach()
  endif()
endforeach()
CMAKE
mapfile -t test_steps < <(cmake -DPRESETS="$source_dir/CMakePresets.json" \
  -DWORKFLOW="${test_command##* }" -P "$scratch/steps.cmake")
[ "${#test_steps[@]}" -eq 2 ] || fail "workflow ${test_command##* } has no configure and build step"

root="$scratch/root"
"$fresh_root" make bookworm "$root"
mkdir "$root/root/gcd"
tar -C "$source_dir" --exclude=./.git --exclude='./build*' -cf - . | tar -C "$root/root/gcd" -xf -

# in_root <command>: runs it in the root's copy of the tree, with no standard input.
in_root() {
  "$fresh_root" run "$root" "cd gcd && $1" </dev/null >"$scratch/log" 2>&1 ||
    fail "$1 failed in a fresh bookworm root: $(tail -n 20 "$scratch/log")"
}
# The machine's own set-up, before the README: its package lists, and a newcomer who answers
# apt's question with yes.
in_root "apt-get update && echo 'APT::Get::Assume-Yes \"true\";' >/etc/apt/apt.conf.d/90yes"

in_root "$quick_apt"
in_root "$build_and_start"
in_root "$manual >/root/manual 2>/root/manual.warnings || { cat /root/manual.warnings; exit 1; }"
[ -s "$root/root/manual" ] || fail "$manual showed nothing"
[ ! -s "$root/root/manual.warnings" ] || fail "$manual warned: $(cat "$root/root/manual.warnings")"

in_root "$tests_apt"
in_root "${test_steps[0]}"
! grep -A 3 'CMake Warning' "$scratch/log" || fail "${test_steps[0]} warned (above)"
in_root "${test_steps[1]}"
echo "README.md followed in a fresh bookworm root: $quick_apt; $build_and_start; $manual;" \
  "$tests_apt; ${test_steps[0]}; ${test_steps[1]}"
