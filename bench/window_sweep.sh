#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times Compute Multi-Values of 10^8 points (Iinterval 0.00000001) in the real
# program under an X server of its own, as a user clicks it, and reads the
# program's peak resident memory afterwards.
#   bench/window_sweep.sh PROGRAM [IINTERVAL]
# The time runs from the key press to the moment the grid's last cell, asked for
# by Ctrl+End and Copy typed right after it (input waits while the sweep runs), is
# on the clipboard: the sweep, the table shown and the copy, plus the X round trips.
set -euo pipefail
program=$(realpath "$1")
interval=${2:-0.00000001}
work=$(mktemp -d)
trap 'kill "$pid" "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
until [ -s "$work/display" ]; do sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
(cd "$work" && exec "$program") &
pid=$!
until window=$(xdotool search --onlyvisible --name "^Activity Coeffs" 2>/dev/null | head -n 1); do
  sleep 0.1
done
xdotool windowfocus --sync "$window"
# From Ionic_Strength, nine tabs reach Iinterval; three back is Compute Multi-Values.
xdotool key --delay 50 Tab Tab Tab Tab Tab Tab Tab Tab Tab
xdotool type --delay 50 "$interval"
xdotool key --delay 50 shift+Tab shift+Tab shift+Tab
xclip -selection clipboard -i </dev/null
start=$(date +%s.%N)
xdotool key space shift+Tab ctrl+End ctrl+c
until [ -n "$(xclip -selection clipboard -o 2>/dev/null)" ]; do sleep 0.01; done
end=$(date +%s.%N)
echo "last cell: $(xclip -selection clipboard -o)"
echo "seconds from the key press to the copied last cell: $(echo "$end - $start" | bc)"
grep VmHWM "/proc/$pid/status"
