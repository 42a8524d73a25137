# Journey: an operator starts a new script, moves the caret before typing, and saves it.
start_program
main_button "$main" $MAIN_NEW
prompt=$(wait_for_window "Lectavo 2.0 Main Prompt") || die "New File did not show the prompt"
focus_window "$prompt"
# The caret wanders before the first letter: Home, an arrow, a letter typed and deleted.
xdotool key Home Left
xdotool type "x"
xdotool key BackSpace Home
xdotool type "Hello"
save_script_as "$work/new.rtf"
grep -q 'Times New Roman' "$work/new.rtf" && ok "the new script's text is in Times New Roman" ||
    fail "the new script names no Times New Roman: $(head -c 300 "$work/new.rtf")"
tr -d '\r\n' < "$work/new.rtf" | grep -q '\\fs128[^0-9][^}]*Hello' && ok "the new script's text is 64 points" ||
    fail "the new script's text is not 64 points: $(grep -o '\\fs[0-9]*' "$work/new.rtf" | sort -u | tr '\n' ' ')"
stop_program
finish_scenario
