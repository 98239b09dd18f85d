#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source, script and build file names its licence in an SPDX line near its
# top, and that licence is the one debian/copyright gives the file (the last
# Files stanza whose pattern matches its path, as in Debian's copyright format).
# Usage: licences_test.sh SOURCE_DIR
set -uo pipefail
cd "$1" || exit 1

# The stanzas of debian/copyright: one "pattern<TAB>licence" line for each pattern.
stanzas=$(awk '
  /^Files:/ { sub(/^Files:[ \t]*/, ""); files = $0; next }
  /^License:/ && files != "" {
    sub(/^License:[ \t]*/, ""); n = split(files, f, /[ \t]+/)
    for (i = 1; i <= n; i++) if (f[i] != "") print f[i] "\t" $0
    files = ""
  }' debian/copyright)
[ -n "$stanzas" ] || { echo "FAIL: no Files stanza in debian/copyright" >&2; exit 1; }

licence_given_to() {
  local path=$1 pattern licence found=""
  while IFS=$'\t' read -r pattern licence; do
    # shellcheck disable=SC2053  # the pattern is a glob on purpose
    [[ "$path" == $pattern ]] && found=$licence
  done <<<"$stanzas"
  echo "$found"
}

is_source() {
  case "$1" in
    *.cpp | *.h | *.in | *.ts | *.mjs | *.js | *.css | *.html | *.sh | *.py | *.scd | *.cmake | \
      */CMakeLists.txt | CMakeLists.txt | debian/rules | completion/* | scripts/* | .ci/run) return 0 ;;
  esac
  head -c 2 "$1" | grep -q '^#!'
}

status=0
checked=0
while IFS= read -r -d '' file; do
  path=${file#./}
  is_source "$path" || continue
  checked=$((checked + 1))
  named=$(head -n 3 "$path" | sed -n 's/.*SPDX-License-Identifier: *\([^ *>]*\).*/\1/p' | head -n 1)
  given=$(licence_given_to "$path")
  if [ -z "$named" ]; then
    echo "FAIL: $path has no SPDX-License-Identifier line at its top" >&2
    status=1
  elif [ "$named" != "$given" ]; then
    echo "FAIL: $path says $named, debian/copyright gives it '${given}'" >&2
    status=1
  fi
done < <(find . \( -path './.git' -o -path './build*' -o -path './obj-*' -o -path '*/node_modules' \
  -o -path './debian/ionetta' -o -path './debian/python3-ionetta' -o -path './debian/tmp' -o -path './debian/.debhelper' -o -path './fuzz/corpus' \) -prune \
  -o -type f -print0)

[ "$checked" -gt 0 ] || { echo "FAIL: no source file found under $1" >&2; exit 1; }
[ $status -eq 0 ] && echo "ok: every source file's licence is the one debian/copyright gives it"
exit $status
