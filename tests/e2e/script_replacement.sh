# Journey: a script that New File, Open, the demonstration or Ctrl+N replaces stays recoverable;
# Ctrl+Z takes Ctrl+N back; the recovery folder keeps five copies at most.
source "$here/recovery_support.sh"

# 1. New File, Open, the demonstration and Ctrl+N each keep the script they replace; Ctrl+Z takes
#    Ctrl+N back. No pause lets the countdown keep anything: the replacement itself must.
start_program
new_script_from_main
xdotool type --delay 10 "First script replaced by New"
close_prompt_with_escape
new_script_from_main
xdotool type --delay 10 "Second script replaced by Open"
close_prompt_with_escape
open_from_main "$work/talk.rtf"
type_at_end " Third replaced by the demonstration"
close_prompt_with_escape
main=$(wait_for_window "Lectavo 2.0") || die "the main window did not come back"
main_button "$main" $MAIN_DEMO
prompt=$(wait_for_window "Lectavo 2.0 Main Prompt") || die "the demonstration did not show the prompt"
focus_window "$prompt"
close_prompt_with_escape
new_script_from_main
xdotool type --delay 10 "Fourth script emptied by Ctrl+N"
xdotool key ctrl+n
# Ctrl+N keeps the script it empties; the countdown could not, the script being empty by then.
wait_until 10 copy_holding "Fourth script emptied by Ctrl+N" || true
for words in "First script replaced by New" "Second script replaced by Open" "Third replaced by the demonstration" \
             "Fourth script emptied by Ctrl+N"; do
    copy_holding "$words" && ok "kept: $words" || fail "no recovery copy holds \"$words\""
done
xdotool key ctrl+z
save_script_as "$work/undone.rtf"
grep -q 'Fourth script emptied by Ctrl+N' "$work/undone.rtf" && ok "Ctrl+Z after Ctrl+N brought the script back" ||
    fail "Ctrl+Z did not bring back the script Ctrl+N emptied"

# 2. However many scripts are replaced, five copies at most stay: the newest.
for n in 1 2 3 4 5 6 7; do
    focus_window "$prompt"
    close_prompt_with_escape
    new_script_from_main
    xdotool type --delay 5 "Numbered script $n"
done
close_prompt_with_escape
exit_program
[ "$(copy_count)" -eq 5 ] && ok "the recovery folder holds five copies" || fail "the recovery folder holds $(copy_count) copies"
copy_holding "Numbered script 7" && copy_holding "Numbered script 3" && ok "the newest five are the ones kept" ||
    fail "the newest copies are not all kept"
copy_holding "Numbered script 2" && fail "an old copy stayed beyond five"

# 3. An emptied script has nothing to lose: the script Ctrl+N replaced is kept, the emptied one
#    (the end mark alone) is not, even when Ctrl+Z brought the script back a moment before.
rm -f "$recovery"/unsaved-*.rtf
start_program
new_script_from_main
xdotool type --delay 10 "Last script emptied by Ctrl+N"
xdotool key ctrl+n ctrl+z ctrl+n
close_prompt_with_escape
exit_program
copy_holding "Last script emptied by Ctrl+N" && ok "kept: the script Ctrl+N emptied" || fail "the script Ctrl+N emptied was not kept"
[ "$(copy_count)" -eq 1 ] && ok "the emptied script left no copy of its own" ||
    fail "after Ctrl+N and an exit $(copy_count) copies, not 1: $(copies | xargs -r grep -L 'Last script')"
finish_scenario
