#!/usr/bin/env bash
# Runs a test program of the windows on a fresh virtual display (its own X server, a window
# manager and a panel, a private home), as the program itself runs on a desktop.
# Usage: run_on_display.sh path/to/test [test arguments]
set -euo pipefail
for tool in xvfb-run xdotool openbox tint2; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is needed to run on a display"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset QT_QPA_PLATFORM
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# E2E_MONITORS ("WxH+X+Y ...", the first the primary) cuts the display into that many monitors,
# as a desktop of several screens has them (the Operator View needs a screen the prompt leaves free).
if [ -n "${E2E_MONITORS:-}" ]; then
    command -v xrandr >/dev/null || { echo "SKIP: xrandr is needed for several monitors"; exit 77; }
fi
export E2E_MONITORS=${E2E_MONITORS:-} E2E_HERE=$(cd "$(dirname "$0")" && pwd)
timeout 170 xvfb-run -a -n "$((100 + RANDOM % 800))" -s "-noreset -screen 0 ${E2E_SCREEN:-1280x800}x24" bash -c '
    i=0
    for geometry in $E2E_MONITORS; do
        IFS="x+" read -r w h x y <<<"$geometry"
        [ $i -eq 0 ] && output=$(xrandr | awk "/ connected/{print \$1; exit}") || output=none
        xrandr --setmonitor "Monitor-$i" "$w/$((w / 4))x$h/$((h / 4))+$x+$y" "$output" >/dev/null
        i=$((i + 1))
    done
    openbox >/dev/null 2>&1 &
    tint2 >/dev/null 2>&1 &
    # The test starts on a desktop that is there: the window manager and the panel answer.
    source "$E2E_HERE/prompt_support.sh"
    panel_shown() { xdotool search --onlyvisible --class tint2 >/dev/null 2>&1; }
    wait_until 10 wm_running || { echo "FAIL: openbox did not start"; exit 1; }
    wait_until 10 panel_shown || { echo "FAIL: tint2 did not start"; exit 1; }
    "$@"' _ "$@"
