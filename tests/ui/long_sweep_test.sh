#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drives the real program under an X server of its own through a long sweep
# (type_long_sweep_range): the progress dialog appears, Escape cancels it, and the window then
# takes the next command at once (Calculate on an unreadable text reports it).
# SIGTERM during a second long sweep ends the program with 0.
set -euo pipefail

source "$(dirname "$0")/xsession.sh" "$1"

wait_for_no_window() {
  for _ in $(seq "${2:-100}"); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

start_program run
type_long_sweep_range
keys space
dialog=$(wait_for_window "Compute Multi-Values" 300) || fail "no progress dialog"
echo "ok: the progress dialog shows"
sleep 1
# IONETTA_SCREENSHOT=FILE.png keeps a picture of the screen with the dialog.
if [ -n "${IONETTA_SCREENSHOT:-}" ]; then
  import -window root "$IONETTA_SCREENSHOT"
fi
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
keys Escape
wait_for_no_window "Compute Multi-Values" 50 || fail "Escape did not end the sweep"
echo "ok: Escape cancels the sweep"
kill -0 "$pid" || fail "the program ended"
# An error box would follow the sweep's end, shortly after the dialog goes; Qt's
# hidden helper windows carry the program's name too.
sleep 0.5
xdotool search --onlyvisible --name "^ionetta\$" >/dev/null 2>&1 && fail "an error box after the cancel"

# From Button1 back to Ionic_Strength, an unreadable text, then Calculate.
xdotool windowfocus --sync "$window"
keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
xdotool type --delay 50 "x"
keys Tab Tab space
box=$(wait_for_window "ionetta" 50) || fail "Calculate did not run after the cancel"
echo "ok: Calculate runs after the cancel"
xdotool windowfocus --sync "$box" 2>/dev/null || true
keys Return
wait_for_no_window "ionetta" 50 || fail "the error box stays"

# SIGTERM in the middle of a long sweep ends the program in order. Compute
# Multi-Values is clicked: 8, 296 in the client area, 124 by 25, below the menu bar.
xdotool windowfocus --sync "$window"
xdotool mousemove --window "$window" 70 331 click 1
wait_for_window "Compute Multi-Values" 300 >/dev/null || fail "no progress dialog for the second sweep"
kill -TERM "$pid"
code=0
wait "$pid" || code=$?
pid=""
[ "$code" -eq 0 ] || fail "SIGTERM during a sweep: exit code $code"
echo "ok: SIGTERM during a sweep gives 0"
