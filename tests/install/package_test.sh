#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A built Debian package, unpacked into a scratch root as dpkg would install
# it. ionetta: both programs and every file beside them are there, the
# command-line program computes, and the manual pages and the completion are
# readable. python3-ionetta: the module is where Debian's python3 finds it, and
# imports and computes there.
# Usage: package_test.sh IONETTA.deb|PYTHON3-IONETTA.deb   (scripts/package runs it)
set -uo pipefail

deb=$(realpath "$1")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

dpkg -x "$deb" "$root" || {
  echo "FAIL: dpkg -x $deb" >&2
  exit 1
}

if [ "$(dpkg-deb -f "$deb" Package)" = python3-ionetta ]; then
  module=usr/lib/python3/dist-packages/ionetta
  for path in $module/__init__.py $module/__init__.pyi $module/_errors.py $module/py.typed \
    usr/share/doc/python3-ionetta/copyright usr/share/doc/python3-ionetta/pitzer-NOTICE.txt \
    usr/share/doc/python3-ionetta/laliberte-NOTICE.txt; do
    [ -f "$root/$path" ] || fail "the package does not install /$path"
  done
  compiled=("$root/$module"/_ionetta.cpython-*.so)
  [ -f "${compiled[0]}" ] || fail "the package has no compiled part of the module in /$module"
  # Debian's own interpreter, from the folder its dist-packages stand for.
  result=$(cd / && PYTHONPATH="$root/usr/lib/python3/dist-packages" PYTHONDONTWRITEBYTECODE=1 \
    /usr/bin/python3 -c "import ionetta; print(ionetta.round4(ionetta.gamma(0.1)))" 2>&1)
  [ "$result" = "0.7696" ] || fail "the installed module gives '$result', expected 0.7696"
  depends=$(dpkg-deb -f "$deb" Depends)
  grep -q "python3-numpy" <<<"$depends" && grep -q "python3 (" <<<"$depends" ||
    fail "Depends lacks python3 or numpy: $depends"
  [ "$failures" -eq 0 ] || exit 1
  echo "ok: $(basename "$deb") installs the module; ionetta.round4(ionetta.gamma(0.1)) gives 0.7696"
  exit 0
fi

app_id=io.github.ionetta.Ionetta
installed=(
  usr/bin/ionetta
  usr/bin/ionetta-cli
  usr/share/applications/$app_id.desktop
  usr/share/metainfo/$app_id.metainfo.xml
  usr/share/icons/hicolor/scalable/apps/$app_id.svg
  usr/share/icons/hicolor/16x16/apps/$app_id.png
  usr/share/icons/hicolor/24x24/apps/$app_id.png
  usr/share/icons/hicolor/32x32/apps/$app_id.png
  usr/share/icons/hicolor/48x48/apps/$app_id.png
  usr/share/icons/hicolor/256x256/apps/$app_id.png
  usr/share/man/man1/ionetta.1.gz
  usr/share/man/man1/ionetta-cli.1.gz
  usr/share/bash-completion/completions/ionetta-cli
  usr/share/doc/ionetta/copyright
  usr/share/doc/ionetta/pitzer-NOTICE.txt
  usr/share/doc/ionetta/laliberte-NOTICE.txt
)
for path in "${installed[@]}"; do
  [ -f "$root/$path" ] || fail "the package does not install /$path"
done

result=$(LC_ALL=C.UTF-8 "$root/usr/bin/ionetta-cli" calculate)
[ "$result" = "0.7696" ] || fail "installed ionetta-cli calculate gives '$result', expected 0.7696"

for page in ionetta ionetta-cli; do
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 MANPAGER=cat man -l "$root/usr/share/man/man1/$page.1.gz" 2>&1)
  grep -q "^NAME" <<<"$text" && grep -q "^       $page - " <<<"$text" ||
    fail "man $page does not show its page: $text"
done

bash -n "$root/usr/share/bash-completion/completions/ionetta-cli" ||
  fail "the installed completion does not parse"

depends=$(dpkg-deb -f "$deb" Depends)
grep -q "libqt6widgets6" <<<"$depends" || fail "Depends lacks Qt Widgets: $depends"

[ "$failures" -eq 0 ] || exit 1
echo "ok: $(basename "$deb") installs both programs and their files; ionetta-cli calculate gives 0.7696"
