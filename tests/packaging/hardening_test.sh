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
for feature in 'Position Independent Executable' 'Stack protected' 'Fortify Source functions' \
  'Read-only relocations' 'Immediate binding'; do
  grep -qE "^ $feature: yes" <<<"$report" || fail "the packaged program lacks \"$feature\": $report"
done
echo "hardened: PIE, stack protector, fortified functions, RELRO and immediate binding"
