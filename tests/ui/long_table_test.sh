#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drives the real program under an X server of its own through Compute
# Multi-Values of 10^8 points, then in the grid to the table's end: Ctrl+End takes
# the current cell to the last row at once, and Copy gives that row's texts.
set -euo pipefail

source "$(dirname "$0")/xsession.sh" "$1"

start_program run
# From Ionic_Strength, where the focus starts, seven tabs reach Imin (see
# type_long_sweep_range); Imin 0, Imax 10 and Iinterval 0.0000001, then back to
# Compute Multi-Values.
keys Tab Tab Tab Tab Tab Tab Tab
xdotool type --delay 50 "0"
keys Tab
xdotool type --delay 50 "10"
keys Tab
xdotool type --delay 50 "0.0000001"
keys shift+Tab shift+Tab shift+Tab space
# The progress dialog shows from half a second on, while the sweep lasts.
sleep 1
for _ in $(seq 1200); do
  xdotool search --onlyvisible --name "^Compute Multi-Values\$" >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name "^Compute Multi-Values\$" >/dev/null 2>&1 &&
  fail "the sweep did not end within two minutes"
echo "ok: the sweep of 10^8 points ends"

# The focus is back on Compute Multi-Values; one back from there is the grid.
xdotool windowfocus --sync "$window"
keys shift+Tab ctrl+End shift+Left ctrl+c
copied=""
for _ in $(seq 50); do
  copied=$(xclip -selection clipboard -o 2>/dev/null) && [ -n "$copied" ] && break
  sleep 0.2
done
[ "$copied" = $'10\t0.4872' ] || fail "the last row copied as: ${copied:0:80}"
echo "ok: Ctrl+End reaches the last of 10^8 + 1 points, and Copy gives its texts"
# IONETTA_SCREENSHOT=FILE.png keeps a picture of the window at the table's end.
if [ -n "${IONETTA_SCREENSHOT:-}" ]; then
  import -window "$window" "$IONETTA_SCREENSHOT"
fi
