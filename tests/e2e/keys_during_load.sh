# Journey: keys pressed while a long script loads are not lost. The prompt's Open (Ctrl+O) loads
# a long script off the user-interface thread; Ctrl+End and a word typed in the prompt meanwhile
# take effect once it has loaded, in the order typed: the word stands after the script's end. On
# the progress dialog, Escape or a click on Cancel cancels the load and the script stays as it
# was; the other keys pressed there (Space among them, which would press its Cancel button) are
# the prompt's, and reach it once the script has loaded.

# long_script PATH LAST-LINE: a script whose load takes a second and more (the progress dialog
# shows from half a second on), ending in LAST-LINE; at the display's 1280 pixels it stays well
# within the height the prompt takes (200000 such lines are refused as too long).
long_script() {
    awk 'BEGIN { for (i = 0; i < 140000; i++) printf "%05d the presenter reads these words at an even pace\n", i }' >"$1"
    printf '%s' "$2" >>"$1"
}
long_script "$work/long.txt" "Last line here."
long_script "$work/other.txt" "Another ending."
long_script "$work/third.txt" "Third ending."

# focused_on WINDOW -> succeeds once WINDOW has the keyboard, as the window manager gives it back
# to the prompt when the Open dialog closes
focused_on() { wait_until 5 has_keyboard "$1"; }

# load_ended WHAT: the progress dialog has gone and the prompt has the keyboard again after WHAT.
load_ended() {
    wait_until_gone "Opening a script" || die "the load did not end after $1"
    program_alive || die "the program ended after $1"
    focused_on "$prompt" || die "the prompt did not get the keyboard back after $1: $(xdotool getwindowfocus getwindowname 2>&1)"
}

# saved_script_is WHAT LAST-LINE ENDING: Save As of the prompt's script, which must be the long
# script ending in LAST-LINE, with ENDING after its end marker.
saved_script_is() {
    rm -f "$work/saved.rtf"
    save_script_as "$work/saved.rtf"
    if wait_for_file_holding "$work/saved.rtf" "$3" && grep -q -- "$2" "$work/saved.rtf"; then
        ok "$1"
    else
        fail "$1: the saved script ends '$(tail -c 80 "$work/saved.rtf" | tr '\n' ' ')'"
    fi
}

# open_in_prompt PATH: Ctrl+O in the prompt and PATH chosen in the Open dialog; returns as soon
# as the prompt has the keyboard again, the load still running.
open_in_prompt() {
    focus_window "$prompt"
    xdotool key ctrl+o
    answer_file_dialog "Open" "$1"
    focused_on "$prompt" || die "the prompt did not get the keyboard back after the Open dialog"
}

# The remote on the loopback address tells the prompt's speed (step 3).
port=$((20000 + RANDOM % 20000))
token=0f1e2d3c4b5a69788796a5b4c3d2e1f0
mkdir -p "$(dirname "$settings")"
cat > "$settings" <<INI
[Prefs]
ScrollSpeed=10

$(remote_settings)
INI

start_program
new_script_from_main

# 1. Keys typed at the prompt while the script loads: held, then delivered in their order.
open_in_prompt "$work/long.txt"
xdotool key ctrl+End k e p t
# The progress dialog comes half a second into a load: the keys went in while it ran.
wait_for_window "Opening a script" 300 >/dev/null || die "no progress dialog: the load ended before the keys could test it"
load_ended "the first load"
saved_script_is "Ctrl+End and a word typed during the load took effect, in order, once it had loaded" \
    "Last line here." "__END__kept"

# 2. Escape on the progress dialog cancels the load: the script stays the one with the word.
open_in_prompt "$work/other.txt"
wait_for_dialog "Opening a script" >/dev/null || die "no progress dialog for the second long script"
xdotool key Escape
load_ended "Escape on the progress dialog"
xdotool key ctrl+End m o r e
saved_script_is "Escape on the progress dialog cancelled the load; the script stayed and takes keys" \
    "Last line here." "__END__keptmore"

# 3. Keys pressed while the progress dialog has the keyboard: the prompt's, after the load.
open_in_prompt "$work/third.txt"
wait_for_dialog "Opening a script" >/dev/null || die "no progress dialog for the third long script"
xdotool key ctrl+End space w o r d F12 F12
[ "$(window_count "Opening a script")" -eq 1 ] || die "the load ended before the keys could test the progress dialog"
load_ended "the third load"
# The prompt's own keys act too, each of them: two presses of Faster handed back in one go are two.
expect "the prompt's keys pressed on the progress dialog acted after the load" speed 12
saved_script_is "keys pressed on the progress dialog reached the prompt after the load; Space did not cancel it" \
    "Third ending." "__END__ word"

# 4. A click on the progress dialog's Cancel button (at its bottom right) cancels the load too.
open_in_prompt "$work/other.txt"
dialog=$(wait_for_dialog "Opening a script") || die "no progress dialog for the fourth long script"
read -r _ _ dw dh < <(geometry "$dialog")
xdotool mousemove --window "$dialog" $((dw - 50)) $((dh - 22)) click 1
load_ended "a click on Cancel"
xdotool key ctrl+End s
saved_script_is "a click on Cancel cancelled the load; the script stayed and takes keys" "Third ending." "__END__ words"

stop_program
finish_scenario
