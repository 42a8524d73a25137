# Helpers for the end-to-end scenarios of the prompt window, sourced inside a virtual display.
# The program under test is "$program"; its settings file is "$settings".

# die: the scenario cannot go on. check_failed: one check failed; the scenario goes on so that one
# run reports every failing check, and finish_scenario exits with failure at the end.
failures=0
die() { echo "FAIL: $*"; exit 1; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok - $*"; }
finish_scenario() { [ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }; }

# wait_for_window TITLE [TRIES] -> window id of a visible window with exactly that title
wait_for_window() {
    local id="" tries=${2:-100}
    for _ in $(seq 1 "$tries"); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# window_count TITLE -> how many visible windows have exactly that title now
window_count() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l; }

# wait_until_gone TITLE -> succeeds once no visible window has that title
wait_until_gone() {
    for _ in $(seq 1 50); do
        [ "$(window_count "$1")" -eq 0 ] && return 0
        sleep 0.1
    done
    return 1
}

geometry() { xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'; }

focus_window() { timeout 5 xdotool windowactivate --sync "$1" 2>/dev/null || timeout 5 xdotool windowfocus --sync "$1" 2>/dev/null || true; }

# The main window's buttons stand in one column at x 560 of its client area, 226 pixels tall.
main_button() {   # main-window-id top-of-button
    local x y w h
    read -r x y w h < <(geometry "$1")
    xdotool mousemove --window "$1" $((560 + 40)) $((h - 226 + $2 + 12)) click 1
}
MAIN_OPEN=0 MAIN_SHOW_PROMPT=32 MAIN_NEW=64 MAIN_SAVE=96 MAIN_DEMO=128 MAIN_SETUP=160 MAIN_EXIT=192

# close_prompt_with_escape: Escape in the prompt window, which closes it and stores its settings.
close_prompt_with_escape() {
    xdotool key Escape
    wait_until_gone "Lectavo 2.0 Main Prompt" || die "Escape did not close the prompt"
}

# stored_speed -> the ScrollSpeed the prompt wrote when it last closed
stored_speed() { sed -n 's/^ScrollSpeed=//p' "$settings"; }

start_program() {
    "$program" >"$work/program.log" 2>&1 &
    pid=$!
    # A machine busy with other work may take several seconds to show the first window.
    main=$(wait_for_window "Lectavo 2.0" 300) || die "the main window did not appear"
}

stop_program() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# answer_file_dialog TITLE PATH: types PATH into the file dialog TITLE, once it shows, and accepts it.
answer_file_dialog() {
    local dialog
    dialog=$(wait_for_window "$1") || die "no $1 dialog showed"
    focus_window "$dialog"
    xdotool key ctrl+a
    xdotool type --delay 20 "$2"
    xdotool key Return
    wait_until_gone "$1" || die "the $1 dialog did not close"
}

# save_script_as PATH [X Y]: Ctrl+S in the prompt window (or a click at X,Y: a Save button), then
# the file name into the Save As dialog.
save_script_as() {
    if [ $# -ge 3 ]; then xdotool mousemove "$2" "$3" click 1; else xdotool key ctrl+s; fi
    answer_file_dialog "Save As" "$1"
    for _ in $(seq 1 50); do [ -s "$1" ] && return 0; sleep 0.1; done
    die "nothing was saved at $1"
}

# program_alive -> succeeds while the program under test runs
program_alive() { kill -0 "$pid" 2>/dev/null; }

# new_script_from_main: Ctrl+N in the main window; sets $prompt to the prompt it shows, focused.
new_script_from_main() {
    main=$(wait_for_window "Lectavo 2.0") || die "the main window did not come back"
    focus_window "$main"
    xdotool key ctrl+n
    prompt=$(wait_for_window "Lectavo 2.0 Main Prompt") || die "New did not show the prompt"
    focus_window "$prompt"
}

# open_from_main PATH: File > Open of PATH in the main window, then Prompt > Show Prompt; sets
# $prompt, focused.
open_from_main() {
    main=$(wait_for_window "Lectavo 2.0") || die "the main window did not come back"
    focus_window "$main"
    xdotool key alt+f; sleep 0.3; xdotool key o
    answer_file_dialog "Open" "$1"
    focus_window "$main"
    xdotool key alt+p; sleep 0.3; xdotool key p
    prompt=$(wait_for_window "Lectavo 2.0 Main Prompt") || die "Show Prompt did not show the prompt"
    focus_window "$prompt"
}

# save_typing PATH: Ctrl+S in the prompt and PATH typed into the Save As dialog.
save_typing() {
    focus_window "$prompt"
    xdotool key ctrl+s
    answer_file_dialog "Save As" "$1"
}
# answer_box TITLE KEY: the box TITLE shows; KEY answers it.
answer_box() {
    local box
    box=$(wait_for_window "$1" 50) || return 1
    focus_window "$box"
    xdotool key "$2"
    wait_until_gone "$1" || die "$2 did not close $1"
}
