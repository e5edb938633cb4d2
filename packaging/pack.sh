#!/bin/sh
# pack.sh <build folder> <output folder> [deb|tarball|source|zip...] - packs what the build
# folder made (by default every package it makes, as <build>/packaging/pack.conf names them),
# each once, by the tools made for it:
#   deb      the staged install under /usr, by dpkg-shlibdeps (Depends), dpkg-gencontrol (the
#            control file, Installed-Size) and dpkg-deb --root-owner-group;
#   tarball  the staged install, by packaging/pack-archive.sh (GNU tar, gzip -n);
#   source   the files of packaging/source-tree.sh, with their list, time and version, by the
#            same;
#   zip      the staged install of the Windows build, by packaging/pack-archive.sh (zip -X).
# Every tool is checked, and the time known, before anything is packed; a missing tool is named
# in one line with its Debian package. Packing is all or nothing: a package that cannot be made
# (a refused source archive, say) leaves none of the others of that run in the output folder.
set -eu
build=$(cd "$1" && pwd) output=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
# source, version, packages, archive (the binary archive's name), debian_arch, shlibs_dirs
# shellcheck source=pack.conf.in
. "$build/packaging/pack.conf"
# shellcheck disable=SC2086 # $packages is a list of words, split here on purpose
[ $# -gt 0 ] || set -- $packages
# The umask of the builder shows through no folder or file made here.
umask 022

fail() {
  echo "gcd: $*" >&2
  exit 1
}

# Each tool with the Debian package that has it, for the packages asked for.
needed_tools() {
  echo cmake=cmake tar=tar gzip=gzip find=findutils
  for package; do
    case $package in
    deb) echo dpkg-deb=dpkg dpkg-shlibdeps=dpkg-dev dpkg-gencontrol=dpkg-dev md5sum=coreutils ;;
    zip) echo zip=zip ;;
    tarball) echo readelf=binutils ;;
    source) echo cp=coreutils ;;
    esac
  done
  # git lists the files and gives the time of a work tree; an unpacked archive carries both.
  [ -f "$source/source-files" ] || echo git=git
}

check_tools() {
  for package; do
    case $package in
    deb | tarball | source | zip) ;;
    *) fail "no package $package: pack.sh makes deb, tarball, source and zip" ;;
    esac
  done
  missing=0
  for tool_and_package in $(needed_tools "$@" | tr ' ' '\n' | sort -u); do
    tool=${tool_and_package%=*}
    if ! command -v "$tool" >/dev/null; then
      echo "gcd: packing needs $tool, which is not installed (apt-get install" \
        "${tool_and_package#*=}); nothing was packed" >&2
      missing=1
    fi
  done
  [ "$missing" -eq 0 ] || exit 1
}

# Installs the build, stripped, under <destination folder> at <prefix>: stage <folder> <prefix>.
# SOURCE_DATE_EPOCH is set so that the strip of gcd.exe writes it into its header rather than
# the time of the run.
stage() {
  DESTDIR=$1 SOURCE_DATE_EPOCH=$epoch cmake --install "$build" --prefix "$2" --strip >/dev/null
}

# dpkg-deb only clamps later times to SOURCE_DATE_EPOCH: every entry gets the epoch itself.
settle_times() {
  find "$1" -exec touch -h -d "@$epoch" {} +
}

# The .deb: manual pages and changelog gzipped as Debian keeps them, then the control file and
# the package by Debian's own tools, which name it after its package, version and architecture.
pack_deb() {
  # Debian's layout, in which dpkg-shlibdeps and dpkg-gencontrol find the package by its folder.
  root=$work/deb/debian/gcd
  mkdir -p "$root/DEBIAN"
  stage "$root" /usr
  find "$root/usr/share/man" -type f -name '*.[1-9]' -exec gzip -9n {} +
  gzip -9n "$root/usr/share/doc/gcd/changelog"
  mkdir -p "$root/usr/share/lintian/overrides"
  cp "$here/lintian-overrides" "$root/usr/share/lintian/overrides/gcd"
  cp "$build/packaging/control" "$build/packaging/changelog" "$work/deb/debian/"
  set --
  for dir in $shlibs_dirs; do set -- "$@" "-l$dir"; done
  (
    cd "$work/deb"
    [ -z "$debian_arch" ] || export DEB_HOST_ARCH="$debian_arch"
    dpkg-shlibdeps "$@" debian/gcd/usr/bin/gcd
    dpkg-gencontrol -pgcd -Pdebian/gcd
  )
  # As debhelper orders it: the sums after the control file, which does not count them.
  (cd "$root" && find usr -type f | LC_ALL=C sort | xargs md5sum) >"$root/DEBIAN/md5sums"
  settle_times "$root"
  mkdir "$work/deb/out"
  SOURCE_DATE_EPOCH=$epoch dpkg-deb --root-owner-group -Zgzip -z9 --build "$root" \
    "$work/deb/out" >/dev/null
  mv "$work"/deb/out/*.deb "$packed/"
}

# Named after what its program needs, so that two tarballs of one name hold programs that run on
# the same systems: gcd-<version>-Linux-amd64-glibc2.31.tar.gz.
pack_tarball() {
  stage "" "$work/tarball/staged"
  needs=$("$here/program-needs.sh" "$work/tarball/staged/bin/gcd")
  name=$archive-${needs% *}-glibc${needs#* }
  mv "$work/tarball/staged" "$work/tarball/$name"
  "$here/pack-archive.sh" "$work/tarball/$name" "$packed/$name.tar.gz" "$epoch"
}

# The source archive: the files of the source tree as source-tree.sh lists them, with that list
# as source-files and the time as source-date-epoch, so that it packs again to the same bytes.
pack_source() {
  tree=$work/source/gcd-$version
  mkdir -p "$tree"
  "$here/source-tree.sh" "$source" files >"$work/source/files"
  (cd "$source" && tr '\n' '\0' <"$work/source/files" | xargs -0 cp -P --parents -t "$tree")
  cp "$work/source/files" "$tree/source-files"
  echo "$epoch" >"$tree/source-date-epoch"
  echo "$version" >"$tree/source-version"
  "$here/pack-archive.sh" "$tree" "$packed/gcd-$version.tar.gz" "$epoch"
}

pack_zip() {
  stage "" "$work/zip/$archive"
  "$here/pack-archive.sh" "$work/zip/$archive" "$packed/$archive.zip" "$epoch"
}

check_tools "$@"
epoch=$("$here/source-tree.sh" "$source" time)
work=$(mktemp -d "${TMPDIR:-/tmp}/gcd-pack-XXXXXX")
trap 'rm -rf "$work"' EXIT
# All or nothing: the packages reach the output folder once every one asked for is made.
packed=$work/packed
mkdir "$packed"
for package; do
  "pack_$package"
done
mkdir -p "$output"
mv "$packed"/* "$output/"
