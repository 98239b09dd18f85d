#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Closes the real program's main window, as a window manager's close button does,
# during a sweep of 2 * 10^9 points: once right after Compute Multi-Values is pressed,
# while the window only paints and user input waits, and once while the progress
# dialog shows. Each time the program ends with 0, well before the sweep would.
#   close_during_sweep_test.sh PROGRAM WMCLOSE
set -euo pipefail

source "$(dirname "$0")/xsession.sh" "$1"
wmclose=$2

# Starts the program with a long sweep typed in (type_long_sweep_range), the
# focus on Compute Multi-Values; leaves its pid in $pid and its window in $window.
start_with_long_sweep() {
  start_program "$1"
  type_long_sweep_range
}

# Waits up to $1 seconds for the program to end and checks its exit code.
expect_end_with_0() {
  for _ in $(seq $(($1 * 10))); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "$2: the program goes on"
  local code=0
  wait "$pid" || code=$?
  pid=""
  [ "$code" -eq 0 ] || fail "$2: exit code $code"
  echo "ok: $2 ends the program with 0"
}

start_with_long_sweep before-dialog
keys space
sleep 0.1
"$wmclose" "$window" || fail "the main window cannot be closed"
expect_end_with_0 30 "closing the main window before the progress dialog shows"

start_with_long_sweep with-dialog
keys space
wait_for_window "Compute Multi-Values" 300 >/dev/null || fail "no progress dialog"
"$wmclose" "$window" || fail "the main window cannot be closed"
expect_end_with_0 30 "closing the main window while the progress dialog shows"
