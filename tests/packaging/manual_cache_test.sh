#!/usr/bin/env bash
# manual_cache_test.sh <build folder> <version> - man keeps one formatted copy of a page for every
# locale. Whichever locale formats the installed pages first, `man gcd` must then show each locale
# what it shows with no copy kept: the English page in ASCII with the texts in romaji, and the
# Japanese page, with the texts themselves, to a Japanese locale, from the formatted copy that the
# install carries (share/man/ja/cat1), so that man keeps none of its own.
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
build=$1 version=$2
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
man_dir=$scratch/prefix/share/man cat_dir=$scratch/cat
mkdir -p "$cat_dir/cat1" "$cat_dir/ja/cat1"
# A configuration of man's own, so that the formatted copies go to the scratch folder.
printf 'MANDATORY_MANPATH %s\nMANDB_MAP %s %s\n' "$man_dir" "$man_dir" "$cat_dir" \
  >"$scratch/manpath.config"
locpath=$(japanese_locales)
[ -e "$locpath/en_US.UTF-8/LC_CTYPE" ] ||
  localedef -i en_US -f UTF-8 "$locpath/en_US.UTF-8" >/dev/null 2>&1 ||
  fail "localedef could not make en_US.UTF-8 (Debian package locales)"
readers=(C C.UTF-8 en_US.UTF-8 ja_JP.UTF-8)

# What `man gcd` shows under the locale $1, keeping its formatted copies in the scratch folder.
shown() {
  env -i PATH="$PATH" LOCPATH="$locpath" LC_ALL="$1" MANPATH="$man_dir" MANWIDTH=80 \
    MANPAGER=cat man -C "$scratch/manpath.config" gcd 2>&1
}
forget() { find "$cat_dir" -type f -delete; }

# What each locale sees with no copy kept, and that it is the page that locale should see.
declare -A fresh
for reader in "${readers[@]}"; do
  forget
  fresh[$reader]=$(shown "$reader")
  if [ "$reader" = ja_JP.UTF-8 ]; then
    grep -qF 最大公約数 <<<"${fresh[$reader]}" || fail "no Japanese page under $reader"
  else
    grep -qF 'Saidai kouyakusuu' <<<"${fresh[$reader]}" || fail "no romaji under $reader"
    ! LC_ALL=C grep -q '[^[:print:][:cntrl:]]' <<<"${fresh[$reader]}" ||
      fail "the English page is not ASCII under $reader"
  fi
done

for first in "${readers[@]}"; do
  forget
  shown "$first" >/dev/null
  # The Japanese page is shown from the installed formatted copy: man keeps none of its own.
  if [ "$first" = ja_JP.UTF-8 ]; then
    [ -z "$(find "$cat_dir" -type f)" ] || fail "man kept a formatted copy under $first"
  else
    [ -n "$(find "$cat_dir" -type f)" ] || fail "man kept no formatted page under $first"
  fi
  for reader in "${readers[@]}"; do
    seen=$(shown "$reader")
    [ "$seen" = "${fresh[$reader]}" ] || fail "formatted first under $first, man gcd shows" \
      "$reader another page: $(diff <(echo "${fresh[$reader]}") <(echo "$seen") | head -5)"
  done
done
# `man -L ja gcd` as the READMEs give it: with no locale set (where the Japanese cannot show), even
# cut short by a reader that leaves early, or in a UTF-8 locale; whichever comes first, and over
# the copy without its Japanese that a C locale left in man's cache before 1.2.0, the UTF-8 call
# then shows the whole page.
japanese() { env -i PATH="$PATH" MANPATH="$man_dir" MANPAGER=cat "$@" man -C "$scratch/manpath.config" -L ja gcd 2>&1; }
forget
whole=$(japanese LANG=C.UTF-8)
grep -qF 最大公約数 <<<"$whole" || fail "LANG=C.UTF-8 man -L ja gcd shows no Japanese: $whole"
poisoned() {
  forget
  gzip -n <<<"GCD(1)  a copy formatted in the C locale" >"$cat_dir/ja/cat1/gcd.1.gz"
  touch -r "$man_dir/ja/man1/gcd.1" "$cat_dir/ja/cat1/gcd.1.gz"
}
for first in "japanese" "japanese | head -n 1" "japanese LANG=C.UTF-8" poisoned; do
  [ "$first" = poisoned ] || forget
  eval "$first" >/dev/null || true
  [ "$first" = poisoned ] || [ -z "$(find "$cat_dir/ja" -type f)" ] ||
    fail "after $first, man kept a copy of the Japanese page"
  seen=$(japanese LANG=C.UTF-8)
  [ "$seen" = "$whole" ] || fail "after $first, LANG=C.UTF-8 man -L ja gcd shows another page:" \
    "$(diff <(echo "$whole") <(echo "$seen") | head -5)"
done
echo "man gcd shows each locale its page whichever formats it first: ${readers[*]}; man -L ja gcd" \
  "shows the whole Japanese page under UTF-8 after any first call"
