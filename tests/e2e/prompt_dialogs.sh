# Journey: an operator prompts the demonstration and uses the keys and dialogs of the prompt
# window: Ctrl+S and Ctrl+O, Setup, Edit Selected Text.
start_program
main_button "$main" $MAIN_DEMO
prompt=$(wait_for_window "Lectavo 2.0 Main Prompt") || die "the demonstration did not show the prompt"
focus_window "$prompt"

# dialog_once KEY TITLE: one press shows the dialog once; cancelled, it does not come back.
dialog_once() {
    focus_window "$prompt"
    xdotool key "$1"
    wait_for_dialog "$2" >/dev/null || die "$1 showed no $2 dialog"
    xdotool key Escape
    wait_until_gone "$2" || die "Escape did not close $2"
    sleep 1.5   # time for the dialog to come back, were it to: nothing to wait for
    if [ "$(window_count "$2")" -eq 0 ]; then
        ok "one $1 shows $2 once"
    else
        fail "$2 came back after it was cancelled"
        for _ in 1 2 3 4 5; do
            no_window "$2" && break
            xdotool key Escape
            wait_until_gone "$2" || true
        done
    fi
}
dialog_once ctrl+s "Save As"
dialog_once ctrl+o "Open"

# The speed before the formatting dialog, as the prompt stores it when it closes.
focus_window "$prompt"
close_prompt_with_escape
speed_before=$(stored_speed)
main=$(wait_for_window "Lectavo 2.0") || die "the main window did not come back"
main_button "$main" $MAIN_SHOW_PROMPT
prompt=$(wait_for_window "Lectavo 2.0 Main Prompt") || die "Show Prompt did not show the prompt"
focus_window "$prompt"
xdotool key ctrl+h   # the toolbar comes back

# Setup opens with the focus on Save & Close: a Space closes it and keeps the reader cue on.
xdotool mousemove $((SW - 79 + 36)) $((448 + 12)) click 1
setup=$(wait_for_window "Lectavo 2.0 Setup") || die "the Setup button showed no Setup dialog"
focus_window "$setup"
xdotool key space
if wait_until_gone "Lectavo 2.0 Setup"; then
    ok "Space right after Setup opened pressed Save & Close"
else
    fail "Space right after Setup opened did not press Save & Close"
    xdotool key Tab Tab space   # on to Close
    wait_until_gone "Lectavo 2.0 Setup" || die "Setup would not close"
fi
grep -q '^ReaderPos=True$' "$settings" && ok "the reader cue is still on" || fail "the reader cue setting is $(grep ReaderPos "$settings" || echo absent)"

# Edit Selected Text: typed text in the size box applies nothing.
focus_window "$prompt"
xdotool mousemove $((SW - 79 + 36)) $((416 + 12)) click 1   # Select All
xdotool mousemove 400 300 click 3
font=$(wait_for_window "Edit Selected Text") || die "a right click on the selection showed no Edit Selected Text"
read -r fx fy _ _ < <(geometry "$font")
xdotool mousemove $((fx + 224 + 30)) $((fy + 24 + 10)) click 1
xdotool key ctrl+a
xdotool type "2"
xdotool mousemove $((fx + 440 + 32)) $((fy + 232 + 12)) click 1   # OK
wait_until_gone "Edit Selected Text" || die "OK did not close Edit Selected Text"

# The focus is back on the slider: three Down presses are three steps of speed.
wait_until 5 has_keyboard "$prompt" || fail "the prompt did not get the keyboard back after Edit Selected Text"
xdotool key Down Down Down
save_script_as "$work/formatted.rtf" $((SW - 79 + 36)) $((520 + 12))   # the toolbar's Save File
if grep -q '\\fs40[^0-9]' "$work/formatted.rtf"; then fail "typing 2 into the size box applied 20 points"; else ok "typing 2 into the size box applied nothing"; fi
focus_window "$prompt"
close_prompt_with_escape
speed_after=$(stored_speed)
[ "$speed_after" -eq $((speed_before + 3)) ] && ok "after Edit Selected Text the arrow keys move the speed" ||
    fail "after Edit Selected Text three Down presses took the speed from $speed_before to $speed_after"

stop_program
finish_scenario
