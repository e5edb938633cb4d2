#!/bin/sh
# pack-archive.sh <tree> <output.tar.gz|output.zip> <epoch> - packs the folder <tree>, itself the
# archive's top folder, so that the bytes depend on its files alone: entries sorted by name,
# modes 0755 (folders and programs) or 0644, owner root, every time <epoch>. The tarball by GNU
# tar and gzip without a name or a time; the zip by zip without the extra fields that carry the
# builder's times and ids, its times in UTC. The output appears only once it is whole.
set -eu
tree=$1 output=$2 epoch=$3
parent=$(dirname "$tree") top=$(basename "$tree")
trap 'rm -f "$output.part"' EXIT

case $output in
*.tar.gz)
  LC_ALL=C tar -C "$parent" --sort=name --format=gnu --owner=0 --group=0 --numeric-owner \
    --mtime="@$epoch" --mode=u=rwX,go=rX --use-compress-program='gzip -9n' \
    -cf "$output.part" -- "$top"
  ;;
*.zip)
  # A zip counts time in steps of two seconds and zip rounds an odd second up: the step at or
  # before the epoch keeps every time clamped to it.
  chmod -R u=rwX,go=rX "$tree"
  find "$tree" -exec touch -h -d "@$((epoch - epoch % 2))" {} +
  output_path=$(cd "$(dirname "$output")" && pwd)/$(basename "$output")
  (cd "$parent" && find "$top" | LC_ALL=C sort | TZ=UTC zip -X -9 -q -@ "$output_path.part")
  ;;
*)
  echo "pack-archive.sh: $output is no .tar.gz or .zip" >&2
  exit 1
  ;;
esac
chmod 0644 "$output.part"
mv "$output.part" "$output"
