#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Each part of the program includes only the parts below it. The linker would not
# notice a header-only include that climbs a layer, so the includes are read here.
# Usage: layers_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"

# folder (its files only, not its subfolders)  the include prefixes it may use
rules=(
  "calc/number|calc/number/"
  "calc/chem|calc/number/ calc/chem/"
  "calc/sweep|calc/number/ calc/sweep/ calc/chem/actcoeff.h"
  "calc|calc/ resources/version.h"
  "platform|calc/ platform/"
  "files|calc/ platform/ files/"
  "plotdata|calc/ platform/ plotdata/"
  "session|calc/ platform/ files/ plotdata/ session/"
  "cli|calc/ platform/ files/ cli/ resources/"
  "ui|calc/ platform/ files/ plotdata/ ui/ resources/"
  "web|session/"
  "python|calc/ platform/ files/ session/ python/ resources/"
)

failures=0
for rule in "${rules[@]}"; do
  folder=${rule%%|*}
  read -r -a allowed <<<"${rule#*|}"
  [ -d "$folder" ] || continue
  while IFS= read -r line; do
    file=${line%%:*}
    included=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"${line#*:}")
    ok=0
    for prefix in "${allowed[@]}"; do
      if [ "${included#"$prefix"}" != "$included" ]; then ok=1; break; fi
    done
    if [ "$ok" -eq 0 ]; then
      echo "$file includes \"$included\", which lies above $folder/ or beside it"
      failures=$((failures + 1))
    fi
  done < <(grep -H '^#include "' "$folder"/*.h "$folder"/*.cpp 2>/dev/null || true)
done

if [ "$failures" -gt 0 ]; then
  echo "$failures includes break the layers"
  exit 1
fi
echo "every include keeps to its layer"
