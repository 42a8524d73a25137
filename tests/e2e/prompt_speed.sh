# Journey: a presenter runs the demonstration with the toolbar hidden, leaves it with Escape and
# comes back with Show Prompt, then steers the speed with the slider and the mouse wheel.
start_program
main_button "$main" $MAIN_DEMO
prompt=$(wait_for_window "Lectavo 2.0 Main Prompt") || die "the demonstration did not show the prompt"
focus_window "$prompt"
close_prompt_with_escape
speed0=$(stored_speed)

# Shown again with the toolbar hidden, the slider stands on screen above the script: a click on
# its upper groove moves the speed towards reverse instead of starting a run.
main=$(wait_for_window "Lectavo 2.0") || die "the main window did not come back"
main_button "$main" $MAIN_SHOW_PROMPT
prompt=$(wait_for_window "Lectavo 2.0 Main Prompt") || die "Show Prompt did not show the prompt"
focus_window "$prompt"
# The slider's groove where the click goes, drawn over the script's background.
wait_until 5 colour_is_not $((SW - 64 + 20)) 34 "#000040" || fail "the re-shown slider is not drawn where it stands"
import -window root "$work/reshown.png" 2>/dev/null && [ -n "${E2E_SHOTS:-}" ] && cp "$work/reshown.png" "$E2E_SHOTS/reshown.png"
xdotool mousemove $((SW - 64 + 20)) 34 click 1
close_prompt_with_escape
speed1=$(stored_speed)
[ "$speed1" -lt "$speed0" ] && ok "the re-shown slider took the click ($speed0 to $speed1)" ||
    fail "a click on the re-shown slider did not move it ($speed0 to $speed1): it lies under the script"

# The wheel over the script moves the speed while the slider has the focus.
main=$(wait_for_window "Lectavo 2.0") || die "the main window did not come back"
main_button "$main" $MAIN_SHOW_PROMPT
prompt=$(wait_for_window "Lectavo 2.0 Main Prompt") || die "Show Prompt did not show the prompt"
focus_window "$prompt"
xdotool mousemove 500 400
xdotool click 5 click 5 click 5
close_prompt_with_escape
speed2=$(stored_speed)
[ "$speed2" -eq $((speed1 + 3)) ] && ok "three wheel notches over the script are three steps of speed" ||
    fail "three wheel notches over the script took the speed from $speed1 to $speed2"

# Over the script the slider keeps its keys and clicks to itself: what it leaves unused never
# edits the script beneath it, even Select All and Delete.
main=$(wait_for_window "Lectavo 2.0") || die "the main window did not come back"
main_button "$main" $MAIN_SHOW_PROMPT
prompt=$(wait_for_window "Lectavo 2.0 Main Prompt") || die "Show Prompt did not show the prompt"
focus_window "$prompt"
save_script_as "$work/before.rtf"
focus_window "$prompt"
xdotool mousemove $((SW - 64 + 20)) 34 click 1
xdotool key ctrl+a Delete x BackSpace Return ctrl+x
xdotool mousemove $((SW - 64 + 20)) 120 click 3 click 2
save_script_as "$work/after.rtf"
cmp -s "$work/before.rtf" "$work/after.rtf" && ok "keys and clicks on the slider over the script left the script alone" ||
    fail "keys and clicks on the slider over the script changed the script"
close_prompt_with_escape

stop_program
finish_scenario
