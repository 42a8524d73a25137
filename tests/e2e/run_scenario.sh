#!/usr/bin/env bash
# Runs one end-to-end scenario of the prompt window on a fresh virtual display, with a private
# home and settings file. Usage: run_scenario.sh SCENARIO.sh path/to/lectavo [wm]
# With "wm" the display runs openbox and a tint2 panel, as a desktop with a task bar does.
set -euo pipefail
scenario=$1 program=$2 desktop=${3:-bare}
here=$(cd "$(dirname "$0")" && pwd)
for tool in xvfb-run xdotool xwininfo xprop; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is needed for the end-to-end run"; exit 77; }
done
if [ "$desktop" = wm ]; then
    for tool in openbox tint2 import; do
        command -v "$tool" >/dev/null || { echo "SKIP: $tool is needed for the window-manager scenario"; exit 77; }
    done
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The program must open real windows on the virtual display, whatever the caller's platform.
unset QT_QPA_PLATFORM
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export program work desktop here settings=$XDG_CONFIG_HOME/Lectavo/Lecta2.0.ini
screen=${E2E_SCREEN:-1280x800}
timeout 150 xvfb-run -a -s "-screen 0 ${screen}x24" bash -c 'set -euo pipefail; source "$here/prompt_support.sh"; source "$1"' _ "$here/$scenario"
