#!/usr/bin/env bash
# hardening_test.sh <build folder> <version> - the program in the .deb is hardened as Debian's
# build flags harden it: hardening-check (Debian's devscripts) finds each feature in it.
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
build=$1 version=$2
# The test's CMake sets GCD_HARDENED (1 or 0) and GCD_BUILD_TYPE.
if [ "${GCD_HARDENED:?}" != 1 ]; then
  echo "skipped: a ${GCD_BUILD_TYPE:-build without a type} build is not hardened;" \
    "cmake/hardening.cmake hardens the optimised builds that no sanitizer, fuzzer or coverage" \
    "counter instruments"
  exit 77
fi
command -v hardening-check >/dev/null || fail "hardening-check is missing (Debian package devscripts)"
pack "$build" "$scratch/packages" deb
dpkg-deb -x "$(ls "$scratch"/packages/gcd_"$version"_*.deb)" "$scratch/root"

program="$scratch/root/usr/bin/gcd"
# Its tools answer in the caller's language, which it reads in English alone.
report=$(LC_ALL=C hardening-check "$program" || true)
for feature in 'Position Independent Executable' 'Stack protected' 'Read-only relocations' \
  'Immediate binding'; do
  grep -qE "^ $feature: yes" <<<"$report" || fail "the packaged program lacks \"$feature\": $report"
done
# A copy whose destination's size the compiler knows and whose length it cannot bound is checked
# at run time (__memcpy_chk and the like), and then hardening-check finds fortified functions.
# Where every such copy is bounded in sight of the compiler, it drops the checks as needless and
# hardening-check finds only unprotected ones: the level the build compiled each of the
# program's sources with, in its compile commands, must then be 2 or more.
if ! grep -qE "^ Fortify Source functions: yes" <<<"$report"; then
  grep -qE "^ Fortify Source functions: no, only unprotected functions found" <<<"$report" ||
    fail "the packaged program lacks \"Fortify Source functions\": $report"
  commands=$(grep -E '"command": .*/src/.*\.cpp' "$build/compile_commands.json") ||
    fail "$build/compile_commands.json lists no source of the program"
  unfortified=$(grep -vE -- '-D_FORTIFY_SOURCE=[2-9]' <<<"$commands" || true)
  [ -z "$unfortified" ] || fail "sources compiled without _FORTIFY_SOURCE=2: $unfortified"
fi
echo "hardened: PIE, stack protector, fortified functions, RELRO and immediate binding"
