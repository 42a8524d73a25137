# Journey: nothing the operator typed is lost. Unsaved changes come back after an exit and after
# the program was killed, exactly as they were, formats included.
source "$here/recovery_support.sh"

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
# A moment after the last key the words are kept: the kill comes once they are.
wait_until 10 copy_holding "Typed before the crash" || fail "no recovery copy holds the words typed before the kill"
kill -9 "$pid"; wait "$pid" 2>/dev/null || true
start_program
recover_newest
save_script_as "$work/crash.rtf"
grep -q 'Typed before the crash' "$work/crash.rtf" && ok "after kill -9 the typed words were recovered" || fail "kill -9 lost the typed words"
focus_window "$prompt"
close_prompt_with_escape
exit_program
finish_scenario
