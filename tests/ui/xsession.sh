# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests that drive the real program: an X server of its own in a
# fresh folder, and the few ways those tests look at its windows and type into them.
#   source xsession.sh PROGRAM
# Leaves $program, $main_caption and $work set, DISPLAY pointing at the server,
# and kills the server and the program whose pid is in $pid when the test ends.

program=$(realpath "$1")
main_caption="Activity Coeffs using Extended Debye-Huckel"
work=$(mktemp -d)
xvfb_pid=""
pid=""
end_session() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap end_session EXIT

# -noreset: without it the server restarts when the last program closes and can
# refuse the next one for a moment.
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
export DISPLAY=":$(cat "$work/display")"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Waits up to $2 tenths of a second (ten seconds unless given) for a visible window
# named exactly $1; prints its id.
wait_for_window() {
  for _ in $(seq "${2:-100}"); do
    if id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) && [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Starts the program in the fresh folder $work/$1 and gives its main window the
# focus; leaves the program's pid in $pid and the window in $window.
start_program() {
  mkdir -p "$work/$1"
  (cd "$work/$1" && exec "$program") &
  pid=$!
  window=$(wait_for_window "$main_caption") || fail "no main window"
  xdotool windowfocus --sync "$window"
}

keys() {
  xdotool key --clearmodifiers --delay 50 "$@"
}

# The tab order from Ionic_Strength, where the focus starts: Radius, Calculate,
# ParamA, ParamB, StringGrid1, Button1, Imin, Imax, Iinterval. A line edit reached
# by Tab has its text selected, so typing replaces it. Types Radius 1E-200, beyond
# the range where double precision proves a point, so that every point takes the
# extended steps; then Imin 0, Imax 200 and Iinterval 0.0000001 (2 * 10^9 points,
# about a minute of work), and leaves the focus on Compute Multi-Values.
type_long_sweep_range() {
  keys Tab
  xdotool type --delay 50 "1E-200"
  keys Tab Tab Tab Tab Tab Tab
  xdotool type --delay 50 "0"
  keys Tab
  xdotool type --delay 50 "200"
  keys Tab
  xdotool type --delay 50 "0.0000001"
  keys shift+Tab shift+Tab shift+Tab
}
