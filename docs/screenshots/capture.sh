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

# The main window among Qt's helper windows of the same name: the one of the window's size.
for window in $(xdotool search --name '^Tarvolen'); do
    eval "$(xdotool getwindowgeometry --shell "$window")"
    if [ "$WIDTH" = 801 ]; then break; fi
done
left=$X top=$Y
click() { xdotool mousemove $((left + $1)) $((top + $2)) click 1; }
shot() { import -window root png:- | convert - -crop "801x643+$left+$top" +repage "$out/$1"; }

click 69 20            # OpenFile
sleep 2
xdotool key ctrl+a
xdotool type --delay 20 "$sample"
xdotool key Escape     # closes the name completer, not the dialog
sleep 0.5
xdotool key Return
sleep 4
shot window-open.png

click 165 20           # Run
sleep 5
shot window-run.png
