# Journey: the operator hits Ctrl+N by mistake in the middle of a script. Right after it, Ctrl+Z in
# the prompt window brings the script back wherever the focus is (the speed slider, a toolbar
# button, the script itself), and the view returns to where the reader was. Once the operator has
# typed into the emptied script, Ctrl+Z is the script's own undo again.
PROMPT="Lectavo 2.0 Main Prompt"
printf 'Line %s of a script long enough to scroll, read by the presenter at a steady pace.\n' $(seq 1 300) > "$work/talk.txt"

# shot NAME: the script's part of the screen (left of the toolbar column, above the panel).
shot() {
    import -window root "$work/full.png" 2>/dev/null
    convert "$work/full.png" -crop "$((SW - 100))x$((SH - 60))+20+0" +repage "$work/$1.png"
}
# differing A B -> how many pixels differ between two shots
differing() { { compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true; } | cut -d' ' -f1; }
# shot_is NAME REFERENCE same|changed: shot NAME shows the same text in the same place as
# REFERENCE (the caret may blink), or has changed from it.
shot_is() {
    local d
    shot "$1"
    d=$(differing "$1" "$2")
    case "$3" in
        same) [ "${d%.*}" -lt 200 ] 2>/dev/null ;;
        changed) [ "${d%.*}" -gt 1000 ] 2>/dev/null ;;
    esac
}
# until_shot NAME REFERENCE same|changed: takes shot NAME until shot_is holds; fails after a few seconds.
until_shot() {
    wait_until 5 shot_is "$@" && return 0
    [ -n "${E2E_SHOTS:-}" ] && cp "$work/$1.png" "$work/$2.png" "$E2E_SHOTS/" 2>/dev/null
    return 1
}
# script_still: the script's part of the screen has stopped moving.
script_still() { region_still 20 0 $((SW - 100)) $((SH - 60)); }

"$program" "$work/talk.txt" >"$work/program.log" 2>&1 &
pid=$!
main=$(wait_for_window "Lectavo 2.0" 300) || die "the main window did not appear"
main_button "$main" $MAIN_SHOW_PROMPT
prompt=$(wait_for_window "$PROMPT") || die "Show Prompt showed no prompt"
wait_until_active "$prompt" 50 || focus_window "$prompt"
wait_until 5 has_keyboard "$prompt" || fail "the prompt did not get the keyboard once shown"
# Into the middle of the script: F10 four times is speed 50, F6 runs it for a moment (a time the
# run is let take, not a thing to wait for).
xdotool key F10 F10 F10 F10 F6
sleep 1.5
xdotool key F6

# undo_from WHERE: the focus is at WHERE; Ctrl+N empties the script, Ctrl+Z brings it back.
undo_from() {
    wait_until 5 script_still || fail "the script's view did not stop moving with the focus on $1"
    shot "before-$1"
    xdotool key ctrl+n
    until_shot "empty-$1" "before-$1" changed || die "Ctrl+N with the focus on $1 did not empty the script"
    xdotool key ctrl+z
    until_shot "after-$1" "before-$1" same && ok "Ctrl+Z with the focus on $1 brings the script back where it stood" ||
        fail "Ctrl+Z with the focus on $1 did not bring the script back where it stood"
}

undo_from "the speed slider"
# Shift+Tab from the slider: the last toolbar button, Close.
xdotool key shift+Tab
undo_from "the Close button"
xdotool key Tab   # back to the slider
# A click into the script (the toolbar is shown: it only places the caret).
xdotool mousemove $((SW / 2)) $((SH / 3)) click 1
undo_from "the script"

# Typing after Ctrl+N: Ctrl+Z is the script's own undo, which takes the letters back first.
shot "before-typing"
xdotool key ctrl+n
until_shot "emptied" "before-typing" changed || die "Ctrl+N did not empty the script"
xdotool type --delay 30 "abc"
until_shot "typed" "emptied" changed || true
xdotool key ctrl+z
if until_shot "typed-undone" "before-typing" same; then
    fail "after typing into the emptied script, Ctrl+Z brought the script back at once"
else ok "after typing, Ctrl+Z takes back the typing, not the emptying"; fi
program_alive && ok "the program is still running" || fail "the program ended"
stop_program
finish_scenario
