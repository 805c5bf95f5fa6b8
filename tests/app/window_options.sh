#!/usr/bin/env bash
# The window's own options, as a shell and help2man meet them: --help,
# --help-all and --version need no display, Qt's own options (-platform,
# -style, ...) are left to Qt, a write that fails is told on standard error,
# and a stray argument is refused.
# Usage: window_options.sh TARVOLEN VERSION
set -uo pipefail
app=$1
version=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Qt warns on standard error without a runtime folder of its own.
mkdir -m 700 "$scratch/runtime"
failed=0

# One case: its name, the screen (none, or Qt's offscreen one), the exit
# status, what standard output and standard error must hold, and the
# arguments. A check is "" for nothing at all, "=TEXT" for exactly that text,
# "~REGEX" for one line matching it, or "+REGEX" for output with a line that
# matches it; "full" writes standard output to a full disk. A window that
# opens instead of answering is stopped after 20 s.
check() {
    local name=$1 screen=$2 status=$3 out=$4 err=$5
    shift 5
    local platform=()
    [ "$screen" = offscreen ] && platform=(QT_QPA_PLATFORM=offscreen)
    local to="$scratch/out"
    [ "$out" = full ] && to=/dev/full
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$scratch/runtime" "${platform[@]}" \
        timeout 20 "$app" "$@" >"$to" 2>"$scratch/err" </dev/null
    local ended=$?
    : >>"$scratch/out"
    local problems=()
    [ "$ended" -eq "$status" ] || problems+=("status $ended, expected $status")
    [ "$out" = full ] || holds "$scratch/out" "$out" || problems+=("standard output does not hold '$out'")
    holds "$scratch/err" "$err" || problems+=("standard error does not hold '$err'")
    if [ ${#problems[@]} -gt 0 ]; then
        echo "FAIL: $name ($*): ${problems[*]}"
        echo "  standard output: $(head -c 300 "$scratch/out" 2>/dev/null)"
        echo "  standard error: $(head -c 300 "$scratch/err")"
        failed=1
    fi
    rm -f "$scratch/out" "$scratch/err"
}

holds() {
    local file=$1 check=$2
    case "$check" in
    "") [ ! -s "$file" ] ;;
    =*) [ "$(cat "$file"; echo x)" = "${check#=}"$'\n'x ] ;;
    "~"*) [ "$(wc -l <"$file")" -eq 1 ] && grep -Eq -- "${check#\~}" "$file" ;;
    +*) grep -Eq -- "${check#+}" "$file" ;;
    esac
}

usage_start="^Usage: .*tarvolen \[options\]"
help_all="--platform <platformName\[:options\]> +QPA plugin"
full_disk="^tarvolen: cannot write to standard output: No space left on device$"

#     name                         screen     status  standard output               standard error  arguments
check version                      none       0       "=Tarvolen $version"          ""              --version
check help                         none       0       "+$usage_start"               ""              --help
check help-lists-own-options       none       0       "+--print-proposed-file"      ""              --help
# --help-all is --help with Qt's options, without a display or with one.
check help-all                     none       0       "+$help_all"                  ""              --help-all
check help-all-own-options         none       0       "+--print-proposed-file"      ""              --help-all
check help-all-widget-options      none       0       "+--style <style>"            ""              --help-all
check help-all-with-a-screen       offscreen  0       "+$help_all"                  ""              --help-all
# Qt's options go to Qt, with one dash or two, the value after a blank or an "=".
check platform-then-version        none       0       "=Tarvolen $version"          ""              -platform offscreen --version
check two-dashes-platform          none       0       "=Tarvolen $version"          ""              --platform offscreen --version
check style                        none       0       "=Tarvolen $version"          ""              -style fusion --version
check style-with-equals            none       0       "=Tarvolen $version"          ""              -style=fusion --version
check window-geometry-then-help    none       0       "+$usage_start"               ""              -qwindowgeometry 100x100+0+0 --help
check title-icon-reverse           none       0       "=Tarvolen $version"          ""              -qwindowtitle "A title" -qwindowicon i.png -reverse --version
check style-sheet-session          none       0       "=Tarvolen $version"          ""              -stylesheet s.qss -session s1 -platformtheme t --version
check x11-display-and-geometry     none       0       "=Tarvolen $version"          ""              -display :9 -geometry 10x10 --version
# Qt gets them: without a display only the offscreen screen starts the window's form.
check platform-reaches-qt          none       0       "~Node_1500 \(400x400\)\.txt$" ""             -platform offscreen --print-proposed-file
# A failed write is an error, told in one line.
check version-into-full-disk       none       1       full                          "~$full_disk"   --version
check help-into-full-disk          none       1       full                          "~$full_disk"   --help
check help-all-into-full-disk      none       1       full                          "~$full_disk"   --help-all
check proposed-file-into-full-disk offscreen  1       full                          "~$full_disk"   --print-proposed-file
# What is neither the window's nor Qt's is refused.
check stray-argument               none       2       ""                            "~takes no file" stray.txt
check unknown-option               none       2       ""                            "~no-such-option" --no-such-option
check mistyped-qt-option           none       2       ""                            "~Unknown option 'platfrom'" -platfrom offscreen

[ $failed -eq 0 ] || exit 1
echo "window options: help, help-all, version, Qt's options, failed writes and stray arguments as expected"
