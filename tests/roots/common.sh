# shellcheck shell=bash
# common.sh - shared by the fresh-root tests: a scratch folder for the roots, and a failure line.
# tools/fresh-root unmounts a root's /proc and /dev itself; --one-file-system keeps the removal
# out of them should it have been stopped before it could.
set -euo pipefail
# shellcheck disable=SC2034 # for the tests that source this file
fresh_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/tools/fresh-root
scratch=$(mktemp -d "${TMPDIR:-/tmp}/gcd-roots-XXXXXX")
trap 'rm -rf --one-file-system "$scratch"' EXIT
# shellcheck source=../support/other_filesystem.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/other_filesystem.sh"

fail() {
  echo "FAILED: $*" >&2
  exit 1
}
