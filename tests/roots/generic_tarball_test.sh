#!/usr/bin/env bash
# generic_tarball_test.sh <build folder> <version> - the generic tarball that this build packed,
# unpacked and run in a fresh minimal root of the oldest Debian that README.md promises it runs
# on: the root's C library is the floor that README.md states, the program asks for no newer
# symbol, the tarball's name and README say the newest it asks for, and pairs, the version and a
# failure give there the same bytes and status as here.
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
build=$1 version=$2
readme="$(dirname "$0")/../../README.md"
# The floor as README.md states it: "glibc 2.31 or newer (Debian 11, ...".
floor=$(tr -s ' \n' '  ' <"$readme" | grep -oE 'glibc [0-9.]+ or newer \(Debian [0-9]+' | sed -n 1p)
[[ $floor =~ ^glibc\ ([0-9.]+)\ or\ newer\ \(Debian\ ([0-9]+)$ ]] ||
  fail "README.md states no floor as 'glibc <version> or newer (Debian <release>'"
glibc=${BASH_REMATCH[1]}
case ${BASH_REMATCH[2]} in
  11) suite=bullseye ;;
  12) suite=bookworm ;;
  13) suite=trixie ;;
  *) fail "no suite known for Debian ${BASH_REMATCH[2]}" ;;
esac
tarballs=("$build/packages/gcd-$version-Linux-amd64-glibc"*.tar.gz)
{ [ -f "${tarballs[0]}" ] && [ "${#tarballs[@]}" -eq 1 ]; } ||
  fail "no one amd64 tarball among $(ls "$build/packages") (generic_tarball_pack makes it)"
tarball=${tarballs[0]} name=$(basename "${tarballs[0]}" .tar.gz)

mkdir "$scratch/here"
tar xzf "$tarball" -C "$scratch/here"
program="$scratch/here/$name/bin/gcd"
newest=$(objdump -T "$program" | grep -oE 'GLIBC_[0-9]+(\.[0-9]+)+' |
  { cat; echo "GLIBC_$glibc"; } | sort -uV | tail -n 1)
[ "$newest" = "GLIBC_$glibc" ] || fail "the tarball's gcd asks for $newest, newer than the floor"
# The name and the tarball's README say the newest version that the program asks for.
asked=$(objdump -T "$program" | grep -oE 'GLIBC_[0-9]+(\.[0-9]+)+' | sort -uV | tail -n 1)
[ "$name" = "gcd-$version-Linux-amd64-glibc${asked#GLIBC_}" ] ||
  fail "$name.tar.gz is not named after the $asked its program asks for"
tarball_readme=$(tr -s ' \n' '  ' <"$scratch/here/$name/share/doc/gcd/README")
grep -qF "(glibc) ${asked#GLIBC_} or newer" <<<"$tarball_readme" ||
  fail "the tarball's README names another need than ${asked#GLIBC_}"

# The same runs in the root and here, each leaving its output and status in the folder given.
# shellcheck disable=SC2016 # a script for bash -c, which expands it
runs='cd "$1" && tar xzf gcd.tar.gz && program=gcd-*-Linux-*/bin/gcd
printf "12 18\r\n-4 6\r\n0x1F 0\r\n0 0\r\n" | $program >pairs; echo $? >pairs.status
$program --version >version; echo $? >version.status
printf "12 18\r\nabc\r\n" | $program >report; echo $? >report.status'

root="$scratch/root"
"$fresh_root" make "$suite" "$root"
mkdir "$root/root/try" "$scratch/try"
cp "$tarball" "$root/root/try/gcd.tar.gz"
cp "$tarball" "$scratch/try/gcd.tar.gz"
"$fresh_root" run "$root" "getconf GNU_LIBC_VERSION >try/libc && bash -c '$runs' runs try" ||
  fail "the runs in the $suite root did not end"
bash -c "$runs" runs "$scratch/try"

[ "$(cat "$root/root/try/libc")" = "glibc $glibc" ] ||
  fail "the $suite root has $(cat "$root/root/try/libc"), not the floor glibc $glibc"
for run in pairs version report; do
  cmp "$root/root/try/$run" "$scratch/try/$run" >&2 ||
    fail "$run in $suite differs from here: $(iconv -f cp932 -t utf-8 "$root/root/try/$run")"
  cmp "$root/root/try/$run.status" "$scratch/try/$run.status" >&2 ||
    fail "$run ended in $suite with status $(cat "$root/root/try/$run.status")"
done
pairs=$(iconv -f cp932 -t utf-8 "$scratch/try/pairs")
for line in '12 と18 の最大公約数は6 です' '-4 と6 の最大公約数は2 です' '31 と0 の最大公約数は31 です'; do
  grep -qF -- "$line" <<<"$pairs" || fail "the pairs gave: $pairs"
done
[ "$(cat "$scratch/try/pairs.status")" = 0 ] || fail "the pairs ended with status $(cat "$scratch/try/pairs.status")"
[ "$(cat "$scratch/try/version")" = "gcd $version" ] || fail "--version gave: $(cat "$scratch/try/version")"
report=$(iconv -f cp932 -t utf-8 "$scratch/try/report")
grep -qF '入力値が数値ではありません' <<<"$report" || fail "the failure gave: $report"
[ "$(cat "$scratch/try/report.status")" = 1 ] ||
  fail "the failure ended with status $(cat "$scratch/try/report.status")"
echo "$name.tar.gz runs in a fresh $suite root (glibc $glibc) as here"
