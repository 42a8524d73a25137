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
program=$1 settings=$2 work=$3
source "$4/prompt_support.sh"

# First run: defaults, main window centred, Exit ends with 0.
"$program" & pid=$!
main=$(wait_for_window "Lectavo 2.0") || die "the main window did not appear"
read -r x y w h < <(geometry "$main")
[ "$w" -eq 645 ] || die "main window is $w px wide, not 645"
centre_x=$((x + w / 2)); centre_y=$((y + h / 2))
[ $((centre_x - 640)) -le 2 ] && [ $((640 - centre_x)) -le 2 ] || die "main window not centred horizontally ($centre_x)"
[ $((centre_y - 400)) -le 30 ] && [ $((400 - centre_y)) -le 30 ] || die "main window not centred vertically ($centre_y)"
echo "ok - main window ${w}x${h} at $x,$y"

# Demonstration: the prompt window covers the screen, F6 starts it, Escape closes it.
xdotool mousemove --window "$main" $((560 + 40)) $((h - 226 + 128 + 12)) click 1
prompt=$(wait_for_window "Lectavo 2.0 Main Prompt") || die "the demonstration did not show the prompt window"
read -r px py pw ph < <(geometry "$prompt")
[ "$pw" -eq 1280 ] && [ "$ph" -eq 800 ] || die "prompt window is ${pw}x${ph}, not full screen"
echo "ok - prompt window full screen"
focus_window "$prompt"
xdotool key F12 F12 Escape
wait_until_gone "Lectavo 2.0 Main Prompt" || die "Escape left the prompt window open"
grep -q '^ScrollSpeed=12$' "$settings" || die "closing the prompt did not store speed 12: $(cat "$settings" 2>/dev/null)"
echo "ok - Escape closed the prompt and stored the speed"

# Exit button ends the program with code 0.
main=$(wait_for_window "Lectavo 2.0") || die "the main window did not come back"
read -r x y w h < <(geometry "$main")
xdotool mousemove --window "$main" $((560 + 40)) $((h - 226 + 192 + 12)) click 1
wait_until 5 program_ended || die "Exit did not end the program"
wait "$pid" || die "the program ended with code $?"
echo "ok - Exit ended the program with code 0"

# Second run: the File menu's access keys reach Exit, which ends the program with 0.
"$program" & pid=$!
main=$(wait_for_window "Lectavo 2.0") || die "the main window did not appear the second time"
focus_window "$main"
open_menu alt+f
choose_in_menu x
wait_until 5 program_ended || { kill "$pid"; die "File > Exit did not end the program"; }
wait "$pid" || die "File > Exit ended the program with code $?"
echo "ok - File > Exit ended the program with code 0"
SCENARIO

timeout 100 xvfb-run -a -n "$((100 + RANDOM % 800))" -s "-noreset -screen 0 1280x800x24" bash "$work/scenario.sh" "$program" "$settings" "$work" "$(cd "$(dirname "$0")" && pwd)"
