# Journey: nothing the operator typed is lost. Unsaved changes come back after an exit, after the
# program was killed, and after New File, Open, the demonstration or Ctrl+N replaced the script;
# Ctrl+Z takes Ctrl+N back; the recovery folder keeps five copies at most.
recovery="$HOME/.local/share/Lectavo/recovery"
copies() { find "$recovery" -maxdepth 1 -name 'unsaved-*.rtf' -type f 2>/dev/null | sort; }
copy_count() { copies | wc -l; }
# copy_holding WORDS -> succeeds when some recovery copy holds WORDS
copy_holding() { copies | xargs -r grep -l -- "$1" >/dev/null 2>&1; }

# A formatted script: two fonts, a bold word, a red italic word.
cat > "$work/talk.rtf" <<'RTF'
{\rtf1\ansi\deff0{\fonttbl{\f0\froman Times New Roman;}{\f1\fswiss Liberation Sans;}}{\colortbl;\red255\green0\blue0;}
\f0\fs96 Good evening and \b welcome\b0 .\par
\f1\fs72 The \i\cf1 news\cf0\i0  tonight.\par
}
RTF

exit_program() {
    focus_window "$main"
    xdotool key alt+f; sleep 0.3; xdotool key x
    for _ in $(seq 1 50); do program_alive || return 0; sleep 0.1; done
    die "File > Exit did not end the program"
}

# type_at_end WORDS: a click into the prompt's script, then WORDS typed at its end.
type_at_end() {
    read -r px py _ _ < <(geometry "$prompt")
    xdotool mousemove $((px + 300)) $((py + 40)) click 1
    xdotool key ctrl+End
    xdotool type --delay 10 "$1"
}

# recover_newest: File > Recover Unsaved Script, its newest copy; the prompt shows it.
recover_newest() {
    main=$(wait_for_window "Lectavo 2.0") || die "the main window did not come back"
    focus_window "$main"
    xdotool key alt+f; sleep 0.3; xdotool key r; sleep 0.3; xdotool key Return
    prompt=$(wait_for_window "Lectavo 2.0 Main Prompt") || die "recovering showed no prompt"
    focus_window "$prompt"
}

# 1. Exit with unsaved changes in a formatted script, start again, recover it as it was.
start_program
open_from_main "$work/talk.rtf"
type_at_end " Edited before the show."
close_prompt_with_escape
exit_program
[ "$(copy_count)" -eq 1 ] && ok "an exit with unsaved changes kept one recovery copy" || fail "after the exit $(copy_count) recovery copies"
kept=$(copies | head -n 1)
cp "$kept" "$work/kept.rtf" 2>/dev/null || true

start_program
import -window root "$work/notice.png" 2>/dev/null || true
recover_newest
save_script_as "$work/recovered.rtf"
if cmp -s "$work/kept.rtf" "$work/recovered.rtf"; then ok "the recovered script saves exactly as it was kept"; else
    fail "the recovered script differs from its copy"; fi
grep -q 'Edited before the show' "$work/recovered.rtf" && ok "the edit is in the recovered script" || fail "the edit is lost"
recovered_ok=1
grep -q '\\b welcome\\b0' "$work/recovered.rtf" || { fail "the bold word lost its bold"; recovered_ok=0; }
grep -q 'Liberation Sans' "$work/recovered.rtf" || { fail "the second font is gone"; recovered_ok=0; }
grep -q '\\red255\\green0\\blue0' "$work/recovered.rtf" || { fail "the red colour is gone"; recovered_ok=0; }
tr -d '\r\n' < "$work/recovered.rtf" | grep -q '\\i[^0-9a-z][^}]*news' || { fail "the italic word lost its italic"; recovered_ok=0; }
[ "$recovered_ok" -eq 1 ] && ok "fonts, bold, italic and colour came back run by run"
[ "$(copy_count)" -eq 0 ] && ok "saving the recovered script removed its copy" || fail "after saving $(copy_count) copies are left"
stop_program

# 2. Killed while editing: what was typed a moment before is there at the next start.
start_program
new_script_from_main
xdotool type --delay 20 "Typed before the crash"
sleep 3.5
kill -9 "$pid"; wait "$pid" 2>/dev/null || true
start_program
recover_newest
save_script_as "$work/crash.rtf"
grep -q 'Typed before the crash' "$work/crash.rtf" && ok "after kill -9 the typed words were recovered" || fail "kill -9 lost the typed words"
focus_window "$prompt"
close_prompt_with_escape
exit_program

# 3. New File, Open, the demonstration and Ctrl+N each keep the script they replace; Ctrl+Z takes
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
sleep 0.3
for words in "First script replaced by New" "Second script replaced by Open" "Third replaced by the demonstration" \
             "Fourth script emptied by Ctrl+N"; do
    copy_holding "$words" && ok "kept: $words" || fail "no recovery copy holds \"$words\""
done
xdotool key ctrl+z
save_script_as "$work/undone.rtf"
grep -q 'Fourth script emptied by Ctrl+N' "$work/undone.rtf" && ok "Ctrl+Z after Ctrl+N brought the script back" ||
    fail "Ctrl+Z did not bring back the script Ctrl+N emptied"

# 4. However many scripts are replaced, five copies at most stay: the newest.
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
finish_scenario
