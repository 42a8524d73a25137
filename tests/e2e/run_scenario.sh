#!/usr/bin/env bash
# Runs one end-to-end scenario of the prompt window on a fresh virtual display, with a private
# home and settings file. Usage: run_scenario.sh SCENARIO.sh path/to/lectavo [DESKTOP]
# DESKTOP is "bare" (the default: no window manager), or the window manager to run with a tint2
# task-bar panel at the bottom of the screen, as a desktop has: "openbox" ("wm" says the same) or
# "xfwm4". Each window manager treats the focus after a dialog in its own way.
set -euo pipefail
scenario=$1 program=$2 desktop=${3:-bare}
[ "$desktop" = wm ] && desktop=openbox
here=$(cd "$(dirname "$0")" && pwd)
needed=(xvfb-run xdotool xwininfo xprop)
case "$desktop" in
    bare) ;;
    openbox) needed+=(openbox tint2 import) ;;
    # xfwm4 reads its settings through xfconf, which answers on a session bus of its own.
    xfwm4) needed+=(xfwm4 tint2 import dbus-run-session) ;;
    *) echo "unknown desktop '$desktop': bare, openbox or xfwm4"; exit 2 ;;
esac
for tool in "${needed[@]}"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is needed for the $desktop scenario"; exit 77; }
done

work=$(mktemp -d)
# The work folder goes with the run. xfwm4's settings daemon may still write into it for a moment
# after its session has ended, and a removal that meets its new file fails: it is tried again
# until the folder is gone (a failing removal would turn a passed journey into a failed one).
remove_work() {
    for _ in $(seq 1 30); do
        rm -rf "$work" 2>/dev/null && return 0
        sleep 0.1
    done
    rm -rf "$work"
}
trap remove_work EXIT
# The program must open real windows on the virtual display, whatever the caller's platform.
unset QT_QPA_PLATFORM
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# No accessibility bus: the session bus would start one for every toolkit on the display.
export NO_AT_BRIDGE=1
export program work desktop here settings=$XDG_CONFIG_HOME/Lectavo/Lecta2.0.ini
screen=${E2E_SCREEN:-1280x800}
session=()
[ "$desktop" = xfwm4 ] && session=(dbus-run-session --)
# Each run looks for a free display from a number of its own: runs started at the same moment (ctest
# in parallel, other checkouts) would otherwise both take the first free one. -noreset: the server
# must not reset itself when its last client leaves, as between two starts of the program on a bare
# display; a start that came during the reset would be refused the display.
journey='set -euo pipefail; source "$here/prompt_support.sh"; start_desktop; trap stop_desktop EXIT; source "$1"'
if [ "${E2E_XSERVER:-xvfb}" = dummy ]; then
    # Xorg with its dummy driver: a virtual display with real RandR outputs, so that every window
    # manager sees the monitors E2E_MONITORS asks for (Xvfb's extra monitors have no output).
    for tool in Xorg xrandr xdpyinfo; do
        command -v "$tool" >/dev/null || { echo "SKIP: $tool is needed for the dummy X server"; exit 77; }
    done
    [ -e /usr/lib/xorg/modules/drivers/dummy_drv.so ] || { echo "SKIP: xserver-xorg-video-dummy is needed"; exit 77; }
    mkdir -p "$work/xorg.d"
    cat > "$work/xorg.conf" <<CONF
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 65536
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0 - 1000.0
    VertRefresh 5.0 - 200.0
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual ${screen/x/ }
    EndSubSection
EndSection
CONF
    number=$((100 + RANDOM % 800))
    while [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
    Xorg ":$number" -noreset -nolisten tcp -config "$work/xorg.conf" -configdir "$work/xorg.d" -logfile "$work/xorg.log" \
        >/dev/null 2>&1 &
    xorg_pid=$!
    trap 'kill "$xorg_pid" 2>/dev/null || true; wait "$xorg_pid" 2>/dev/null || true; remove_work' EXIT
    export DISPLAY=":$number"
    for _ in $(seq 1 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    xdpyinfo >/dev/null 2>&1 || { echo "FAIL: the dummy X server did not start: $(tail -n 5 "$work/xorg.log")"; exit 1; }
    # The display's size: the first output's mode alone until the monitors are laid out.
    xrandr --fb "$screen" >/dev/null 2>&1 || true
    timeout "${E2E_TIMEOUT:-150}" "${session[@]}" bash -c "$journey" _ "$here/$scenario"
else
    timeout "${E2E_TIMEOUT:-150}" xvfb-run -a -n "$((100 + RANDOM % 800))" -s "-noreset -screen 0 ${screen}x24" "${session[@]}" bash -c \
        "$journey" _ "$here/$scenario"
fi
