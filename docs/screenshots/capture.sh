#!/usr/bin/env bash
# Takes window-open.png and window-run.png: starts the window on a virtual
# screen, opens the 1500-node sample through the dialog like a user, then
# presses Run. Needs Xvfb, xdotool and ImageMagick.
#   usage: capture.sh BUILD_DIR   (the folder holding src/app/tarvolen and the samples beside it)
set -euo pipefail
build=${1:?build folder}
out=$(cd "$(dirname "$0")" && pwd)
program="$build/src/app/tarvolen"
sample="$(cd "$build/src/app" && pwd)/Node_1500 (400x400).txt"
export DISPLAY=:${CAPTURE_DISPLAY:-99}

Xvfb "$DISPLAY" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
"$program" >/dev/null 2>&1 &
app=$!
trap 'kill $app $xvfb 2>/dev/null || true' EXIT
sleep 3

# The main window among Qt's helper windows of the same name: the one of the
# window's size. xwininfo gives the client area's place on the screen, also
# under a window manager's frame.
for window in $(xdotool search --name '^Tarvolen'); do
    if xwininfo -id "$window" | grep -q 'Width: 801$'; then break; fi
done
left=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $4}')
top=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $4}')
click() { xdotool mousemove $((left + $1)) $((top + $2)) click 1; }
shot() { import -window root png:- | convert - -crop "801x643+$left+$top" +repage "$out/$1"; }

# As a person does it: OpenFile, type the path into the name box, Enter.
click 69 20
for _ in $(seq 50); do xdotool search --onlyvisible --name '^Open Sample File$' >/dev/null && break; sleep 0.1; done
xdotool key ctrl+a
xdotool type --delay 20 "$sample"
xdotool key Return
sleep 4
shot window-open.png

click 165 20           # Run
sleep 5
shot window-run.png
