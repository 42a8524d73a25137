# Journey: an operator prompts the demonstration and uses the keys and dialogs of the prompt
# window: Ctrl+S and Ctrl+O, Setup, Edit Selected Text.
start_program
main_button "$main" $MAIN_DEMO
prompt=$(wait_for_window "Lectavo 2.0 Main Prompt") || die "the demonstration did not show the prompt"
focus_window "$prompt"
SW=1280

# One Ctrl+S shows Save As once; cancelled, it does not come back.
xdotool key ctrl+s
wait_for_window "Save As" >/dev/null || die "Ctrl+S showed no Save As dialog"
xdotool key Escape
wait_until_gone "Save As" || die "Escape did not close Save As"
sleep 1
[ "$(window_count "Save As")" -eq 0 ] && ok "one Ctrl+S shows Save As once" || fail "Save As came back after it was cancelled"
wait_until_gone "Save As" 2>/dev/null || { xdotool key Escape; wait_until_gone "Save As" || true; }

# One Ctrl+O shows Open once.
focus_window "$prompt"
xdotool key ctrl+o
wait_for_window "Open" >/dev/null || die "Ctrl+O showed no Open dialog"
xdotool key Escape
wait_until_gone "Open" || die "Escape did not close Open"
sleep 1
[ "$(window_count "Open")" -eq 0 ] && ok "one Ctrl+O shows Open once" || fail "Open came back after it was cancelled"
while [ "$(window_count "Open")" -ne 0 ]; do xdotool key Escape; sleep 0.5; done

# The speed before the formatting dialog, as the prompt stores it when it closes.
focus_window "$prompt"
xdotool key Escape
wait_until_gone "Lectavo 2.0 Main Prompt" || die "Escape did not close the prompt"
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
sleep 0.5
xdotool key Down Down Down
save_script_as "$work/formatted.rtf"
if grep -q '\\fs40[^0-9]' "$work/formatted.rtf"; then fail "typing 2 into the size box applied 20 points"; else ok "typing 2 into the size box applied nothing"; fi
focus_window "$prompt"
xdotool key Escape
wait_until_gone "Lectavo 2.0 Main Prompt" || die "Escape did not close the prompt"
speed_after=$(stored_speed)
[ "$speed_after" -eq $((speed_before + 3)) ] && ok "after Edit Selected Text the arrow keys move the speed" ||
    fail "after Edit Selected Text three Down presses took the speed from $speed_before to $speed_after"

stop_program
finish_scenario
