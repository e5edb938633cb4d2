#!/bin/sh
# user-readme.sh <README.linux.txt> <program> <version> <README> - the README for the user of the
# program, with its version and what the program built needs (packaging/program-needs.sh), once
# the program is linked.
set -eu
needs=$("$(dirname "$0")/program-needs.sh" "$2")
sed -e "s/@GCD_VERSION@/$3/g" -e "s/@GCD_ARCHITECTURE@/${needs% *}/g" \
  -e "s/@GCD_GLIBC@/${needs#* }/g" "$1" >"$4.new"
mv "$4.new" "$4"
