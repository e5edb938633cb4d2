# other_filesystem.sh - sourced by the test scripts that build twice: a folder for the second
# build on another filesystem than $scratch where the machine has one (/dev/shm), so that what a
# filesystem gives (the order of entries, its times) cannot pass unseen; else $scratch itself.

# other_filesystem_folder <name>: sets other_filesystem; a folder it makes is removed on exit,
# with $scratch.
other_filesystem_folder() {
  other_filesystem=$scratch
  if [ -d /dev/shm ] && [ -w /dev/shm ] &&
    [ "$(stat -f -c %T /dev/shm)" != "$(stat -f -c %T "$scratch")" ]; then
    other_filesystem=$(mktemp -d "/dev/shm/gcd-$1-XXXXXX")
    trap 'rm -rf --one-file-system "$scratch" "$other_filesystem"' EXIT
  fi
}
