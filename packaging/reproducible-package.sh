#!/bin/sh
# reproducible-package.sh <package> <epoch> - packs a .deb, .tar.gz or .zip that CPack made once
# more, so that its bytes depend on its files alone: every mode 0755 (folders and programs) or
# 0644, owner root, entries sorted by name, every time set to <epoch>, gzip without a name or a
# time, zip times in UTC and without the extra fields that carry the builder's times and ids,
# and the .deb's Installed-Size from the files' sizes. The package is replaced only once the new
# one is whole.
set -eu
package=$1 epoch=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/gcd-repack-XXXXXX")
trap 'rm -rf "$work"' EXIT
tree="$work/tree"
mkdir "$tree"

# Modes and times that no umask, filesystem or clock of the builder's shows through.
normalise() {
  find "$1" -type d -exec chmod 0755 {} +
  find "$1" -type f -perm /u+x -exec chmod 0755 {} +
  find "$1" -type f ! -perm /u+x -exec chmod 0644 {} +
  find "$1" -exec touch -h -d "@$epoch" {} +
}

# Debian counts a file as its size in KiB rounded up, any other entry (the root too) as 1 KiB.
installed_size() {
  find "$1" -path "$1/DEBIAN" -prune -o -printf '%y %s\n' |
    awk '$1 == "f" { total += int(($2 + 1023) / 1024); next } { total += 1 } END { print total }'
}

case $package in
*.deb)
  dpkg-deb --raw-extract "$package" "$tree"
  normalise "$tree"
  sed -i "s/^Installed-Size: .*/Installed-Size: $(installed_size "$tree")/" "$tree/DEBIAN/control"
  touch -d "@$epoch" "$tree/DEBIAN/control"
  SOURCE_DATE_EPOCH=$epoch dpkg-deb --root-owner-group -Zgzip -z9 --build "$tree" "$work/new" \
    >/dev/null
  ;;
*.tar.gz)
  tar -xzf "$package" -C "$tree"
  normalise "$tree"
  (cd "$tree" && set -- * && LC_ALL=C tar --sort=name --format=gnu --owner=0 --group=0 \
    --numeric-owner --mtime="@$epoch" -cf "$work/new.tar" -- "$@")
  gzip -9n "$work/new.tar"
  mv "$work/new.tar.gz" "$work/new"
  ;;
*.zip)
  # A zip counts time in steps of two seconds and zip rounds an odd second up: the step at or
  # before the epoch keeps every time clamped to it.
  epoch=$((epoch - epoch % 2))
  (cd "$tree" && cmake -E tar xf "$package")
  normalise "$tree"
  (cd "$tree" && find . -mindepth 1 -printf '%P\n' | LC_ALL=C sort |
    TZ=UTC zip -X -9 -q -@ "$work/new.zip")
  mv "$work/new.zip" "$work/new"
  ;;
*)
  echo "reproducible-package.sh: $package is no .deb, .tar.gz or .zip" >&2
  exit 1
  ;;
esac
chmod 0644 "$work/new"
mv "$work/new" "$package"
