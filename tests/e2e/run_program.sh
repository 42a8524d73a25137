#!/usr/bin/env bash
# Drives the real program on a virtual display as an operator would: start-up, the main window's
# size and place, the prompt window, keys, and Exit. Usage: run_program.sh path/to/lectavo
set -euo pipefail
program=$1
if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
    echo "SKIP: xvfb-run and xdotool are needed for the end-to-end run"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The program must open real windows on the virtual display, whatever the caller's platform.
unset QT_QPA_PLATFORM
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
settings=$XDG_CONFIG_HOME/Lectavo/Lecta2.0.ini

cat > "$work/scenario.sh" <<'SCENARIO'
set -euo pipefail
program=$1 settings=$2
fail() { echo "FAIL: $*"; exit 1; }

wait_for_window() {   # name -> window id
    local id=""
    for _ in $(seq 1 100); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
geometry() { xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'; }

# First run: defaults, main window centred, Exit ends with 0.
"$program" & pid=$!
main=$(wait_for_window "Lectavo 2.0") || fail "the main window did not appear"
read -r x y w h < <(geometry "$main")
[ "$w" -eq 645 ] || fail "main window is $w px wide, not 645"
centre_x=$((x + w / 2)); centre_y=$((y + h / 2))
[ $((centre_x - 640)) -le 2 ] && [ $((640 - centre_x)) -le 2 ] || fail "main window not centred horizontally ($centre_x)"
[ $((centre_y - 400)) -le 30 ] && [ $((400 - centre_y)) -le 30 ] || fail "main window not centred vertically ($centre_y)"
echo "ok - main window ${w}x${h} at $x,$y"

# Demonstration: the prompt window covers the screen, F6 starts it, Escape closes it.
xdotool mousemove --window "$main" $((560 + 40)) $((h - 226 + 128 + 12)) click 1
prompt=$(wait_for_window "Lectavo 2.0 Main Prompt") || fail "the demonstration did not show the prompt window"
read -r px py pw ph < <(geometry "$prompt")
[ "$pw" -eq 1280 ] && [ "$ph" -eq 800 ] || fail "prompt window is ${pw}x${ph}, not full screen"
echo "ok - prompt window full screen"
timeout 5 xdotool windowfocus --sync "$prompt" || true
xdotool key F12 F12 Escape
sleep 0.5
xdotool search --onlyvisible --name "^Lectavo 2.0 Main Prompt\$" >/dev/null 2>&1 && fail "Escape left the prompt window open"
grep -q '^ScrollSpeed=12$' "$settings" || fail "closing the prompt did not store speed 12: $(cat "$settings" 2>/dev/null)"
echo "ok - Escape closed the prompt and stored the speed"

# Exit button ends the program with code 0.
main=$(wait_for_window "Lectavo 2.0") || fail "the main window did not come back"
read -r x y w h < <(geometry "$main")
xdotool mousemove --window "$main" $((560 + 40)) $((h - 226 + 192 + 12)) click 1
for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "Exit did not end the program"
wait "$pid" || fail "the program ended with code $?"
echo "ok - Exit ended the program with code 0"

# Second run: the File menu's access keys reach Exit, which ends the program with 0.
"$program" & pid=$!
main=$(wait_for_window "Lectavo 2.0") || fail "the main window did not appear the second time"
timeout 5 xdotool windowfocus --sync "$main" || true
xdotool key alt+f
sleep 0.3
xdotool key x
for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && { kill "$pid"; fail "File > Exit did not end the program"; }
wait "$pid" || fail "File > Exit ended the program with code $?"
echo "ok - File > Exit ended the program with code 0"
SCENARIO

timeout 100 xvfb-run -a -n "$((100 + RANDOM % 800))" -s "-noreset -screen 0 1280x800x24" bash "$work/scenario.sh" "$program" "$settings"
