#!/bin/sh
# debian-copyright.sh <LICENSE> <contact> - writes LICENSE in Debian's machine-readable copyright
# form: its "Copyright (c) ..." line as the Copyright field, and the text after that line as the
# license's text, each line indented by a space and each blank line a lone dot.
set -eu
license=$1 contact=$2
[ "$(head -n 1 "$license")" = "BSD 2-Clause License" ] ||
  { echo "debian-copyright.sh: $license is no longer the BSD 2-Clause License" >&2; exit 1; }
holder=$(sed -n 's/^Copyright (c) //p' "$license")
[ -n "$holder" ] || { echo "debian-copyright.sh: $license has no Copyright (c) line" >&2; exit 1; }
cat <<HEADER
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: gcd
Upstream-Contact: $contact

Files: *
Copyright: $holder
License: BSD-2-clause

License: BSD-2-clause
HEADER
awk 'text && /^$/ { blank = 1; next }
     text { if (blank) print " ."; blank = 0; print " " $0 }
     /^Copyright \(c\) / { text = 1 }' "$license" | sed '1{/^ \.$/d}'
