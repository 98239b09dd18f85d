#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drives the real program under an X server of its own through Compute
# Multi-Values of 10^8 points (Iinterval 0.00000001), then, in the grid, Ctrl+End
# and Copy: the last cell is the coefficient at ionic strength 1; then Ctrl+Home
# and Copy: the header's first cell.
set -euo pipefail

source "$(dirname "$0")/xsession.sh" "$1"

clipboard_after() {
  xclip -selection clipboard -i </dev/null
  keys "$@"
  for _ in $(seq 50); do
    copied=$(xclip -selection clipboard -o 2>/dev/null) && [ -n "$copied" ] && break
    sleep 0.1
  done
  echo "${copied:-}"
}

start_program run
# From Ionic_Strength, nine tabs reach Iinterval; three back is Compute Multi-Values.
keys Tab Tab Tab Tab Tab Tab Tab Tab Tab
xdotool type --delay 50 "0.00000001"
keys shift+Tab shift+Tab shift+Tab space
sleep 1
for _ in $(seq 600); do
  xdotool search --onlyvisible --name "^Compute Multi-Values\$" >/dev/null 2>&1 || break
  sleep 0.1
done

last=$(clipboard_after shift+Tab ctrl+End ctrl+c)
[ "$last" = "0.6025" ] || fail "the last cell after Ctrl+End: '$last'"
echo "ok: Ctrl+End reaches the last of 10^8 rows"
# IONETTA_SCREENSHOT=FILE.png keeps a picture of the grid at its last rows.
if [ -n "${IONETTA_SCREENSHOT:-}" ]; then
  import -window root "$IONETTA_SCREENSHOT"
fi
first=$(clipboard_after ctrl+Home ctrl+c)
[ "$first" = "0" ] || fail "the first cell after Ctrl+Home: '$first'"
echo "ok: Ctrl+Home goes back to the first row"
