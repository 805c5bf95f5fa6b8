#!/usr/bin/env bash
# Drives the real window on a virtual screen as a person does: OpenFile, type
# a node file's full path into the dialog's name box, Enter, one click on Run.
# Then the nodes marked red on screen must be the boundary nodes that
# tarvolen-cli reports for the same file, and the drawing must equal the
# picture tarvolen-cli draws of it.
#
# Usage: window_run_e2e.sh TARVOLEN TARVOLEN_CLI [NODE_FILE]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 2 ] || { echo "usage: $0 TARVOLEN TARVOLEN_CLI [NODE_FILE]" >&2; exit 2; }
app=$(realpath "$1")
cli=$(realpath "$2")
file=$(realpath "${3:-$here/../../samples/Node_1500 (400x400) holes.txt}")

fail() {
    echo "window_run_e2e: $*" >&2
    for log in "${tmp:-/nonexistent}"/*.log; do
        [ -s "$log" ] && { echo "--- ${log##*/}"; tail -n 8 "$log"; } >&2
    done
    exit 1
}

# A missing tool must fail the test, never skip it.
for tool in Xvfb xauth openbox xdotool import convert python3; do
    command -v "$tool" >/dev/null || fail "$tool is missing; scripts/install-deps.sh e2e installs it"
done

tmp=$(mktemp -d)
pids=()
cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# Qt's dialog settings, openbox's log and the X cookie stay in the temp folder.
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config XDG_CACHE_HOME=$tmp/home/.cache
export XDG_RUNTIME_DIR=$tmp/run XAUTHORITY=$tmp/Xauthority QT_QPA_PLATFORM=xcb
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR" && touch "$XAUTHORITY"

# Polls COMMAND until it succeeds, for at most the given seconds.
wait_for() {
    local deadline=$((SECONDS + $1)) what=$2
    shift 2
    until "$@"; do
        ((SECONDS < deadline)) || fail "timed out waiting for $what"
        sleep 0.2
    done
}

# Displays from :140 up, clear of :77 and :99 that others use. Another run may
# take a free display between the look and the start, hence the retry.
unset DISPLAY
server_up() { kill -0 "$xvfb" 2>/dev/null && xdotool getdisplaygeometry >/dev/null 2>&1; }
for n in $(seq 140 199); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    xauth add ":$n" . "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
    # -noreset: a server that resets when its last client leaves refuses the
    # next one for a moment, here openbox right after the probe below.
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset -auth "$XAUTHORITY" >"$tmp/xvfb.log" 2>&1 &
    xvfb=$!
    pids+=("$xvfb")
    export DISPLAY=:$n
    for _ in $(seq 50); do server_up && break; kill -0 "$xvfb" 2>/dev/null || break; sleep 0.1; done
    server_up && break
    kill "$xvfb" 2>/dev/null || true
    unset 'pids[-1]' DISPLAY
done
[ -n "${DISPLAY:-}" ] || fail "no free display between :140 and :199"
echo "virtual screen $DISPLAY"

openbox >"$tmp/openbox.log" 2>&1 &
pids+=($!)
# The desktop number is an EWMH property only a running window manager sets.
wm_up() { xdotool get_desktop >/dev/null 2>&1; }
wait_for 20 "openbox" wm_up

(cd "$tmp" && exec "$app") >"$tmp/app.log" 2>&1 &
pids+=($!)

# Qt also names a hidden helper window "Tarvolen"; the main one is 801 wide.
find_main() {
    local w
    for w in $(xdotool search --onlyvisible --name '^Tarvolen' 2>/dev/null); do
        xdotool getwindowgeometry --shell "$w" | grep -qx 'WIDTH=801' && { main=$w; return 0; }
    done
    return 1
}
wait_for 30 "the main window" find_main
# xdotool's own window position counts the frame wrongly under openbox; the
# pointer placed on the client's corner gives the true one.
xdotool mousemove --window "$main" 0 0
eval "$(xdotool getmouselocation --shell)"
window="801x643+$X+$Y"

dialog_active() {
    dialog=$(xdotool search --onlyvisible --name '^Open Sample File$' 2>/dev/null | head -n 1)
    [ -n "$dialog" ] && [ "$(xdotool getactivewindow 2>/dev/null)" = "$dialog" ]
}
dialog_gone() { ! xdotool search --onlyvisible --name '^Open Sample File$' >/dev/null 2>&1; }
opened() { xdotool getwindowname "$main" | grep -q 'Average Degree'; }

xdotool mousemove --window "$main" 69 20 click 1
wait_for 20 "the Open Sample File dialog" dialog_active
xdotool key ctrl+a
xdotool type --delay 20 -- "$file"
xdotool key Return
wait_for 20 "the dialog to close" dialog_gone
# The caption gains the average degree as the last step of an open.
wait_for 30 "the file to open" opened

xdotool mousemove --window "$main" 165 20 click 1

shot() { import -window root -crop "$window" +repage -depth 8 "ppm:$tmp/shot.ppm"; }
# A run shows its new marks every frame while it works, so a red count that
# holds for 4 s means it has ended, or never began.
last=-1 steady_since=$SECONDS deadline=$((SECONDS + 90))
while ((SECONDS - steady_since < 4)); do
    ((SECONDS < deadline)) || fail "the red marks still change after 90 s"
    sleep 0.5
    shot
    red=$(python3 "$here/marks.py" redcount "$tmp/shot.ppm")
    [ "$red" = "$last" ] || { last=$red steady_since=$SECONDS; }
done
echo "run settled with $red red pixels in the window"

"$cli" detect "$file" --json --png "$tmp/cli.png" >"$tmp/cli.json"
convert "$tmp/cli.png" -depth 8 "ppm:$tmp/cli.ppm"
python3 "$here/marks.py" check "$tmp/shot.ppm" "$file" "$tmp/cli.json" "$tmp/cli.ppm"
