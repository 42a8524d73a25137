# Journey: no file is replaced by surprise. Save asks before it replaces another file and when the
# script's file changed on disk; the proposed name changes only a final ".txt".
confirm="Confirm Save As"

# 1. Another file at the name: No (the default, Return) keeps it, Yes replaces it; the file just
#    saved to is then the script's own and is replaced without a question.
printf 'OLD CONTENT of another file\n' > "$work/existing.rtf"
start_program
new_script_from_main
xdotool type --delay 10 "New words"
save_typing "$work/existing.rtf"
if answer_box "$confirm" Return; then ok "replacing another file asks first"; else fail "no question before replacing another file"; fi
grep -q 'OLD CONTENT' "$work/existing.rtf" && ok "No (Return) left the other file as it was" || fail "No replaced the file"
save_typing "$work/existing.rtf"
answer_box "$confirm" alt+y || fail "the second save asked nothing"
wait_for_file_holding "$work/existing.rtf" 'New words' && ok "Yes replaced the file" || fail "Yes did not replace the file"
focus_window "$prompt"
xdotool type --delay 10 " and more"
save_typing "$work/existing.rtf"
# A question would come before the file is written: once the file holds the words, none came.
if wait_for_file_holding "$work/existing.rtf" 'and more'; then
    [ "$(window_count "$confirm")" -eq 0 ] && ok "the script's own file is replaced without a question" ||
        fail "saving over the script's own file asked after it wrote"
elif [ "$(window_count "$confirm")" -ne 0 ]; then
    fail "saving over the script's own file asked"
    answer_box "$confirm" alt+y
else
    fail "the own-file save did not write"
fi

# 2. Another program changes the file: Save says so and asks; No keeps that program's version.
# A second passes first, so that the change has a later time even where a file's time is kept in
# whole seconds: time is what must pass here, not a thing to wait for.
sleep 1
printf 'CHANGED BY ANOTHER PROGRAM\n' > "$work/existing.rtf"
focus_window "$prompt"
xdotool type --delay 10 " later"
save_typing "$work/existing.rtf"
answer_box "$confirm" Escape && ok "a file changed on disk is not replaced without a question" ||
    fail "the file changed on disk was replaced without a question"
grep -q 'CHANGED BY ANOTHER PROGRAM' "$work/existing.rtf" && ok "No kept the other program's version" ||
    fail "the other program's version was replaced"

# 3. The proposed name: only a final ".txt" of the file name changes, in any case; a typed name
#    without an extension gets ".rtf".
mkdir -p "$work/shows.txt.d"
printf 'Upper case plain text\r\n' > "$work/SCRIPT.TXT"
printf '{\\rtf1\\ansi Monday show\\par }\r\n' > "$work/shows.txt.d/monday.rtf"
printf 'Backup plain text\r\n' > "$work/talk.TXT.bak"
close_prompt_with_escape
open_from_main "$work/SCRIPT.TXT"
focus_window "$prompt"; xdotool key ctrl+s
answer_file_dialog "Save As" ""
wait_for_file_holding "$work/SCRIPT.rtf" 'Upper case plain text' && ok "SCRIPT.TXT proposes SCRIPT.rtf" ||
    fail "SCRIPT.TXT did not propose SCRIPT.rtf: $(ls "$work")"
grep -q '^Upper case plain text' "$work/SCRIPT.TXT" && ok "the plain-text original stays plain text" || fail "SCRIPT.TXT was turned into RTF"
close_prompt_with_escape
open_from_main "$work/shows.txt.d/monday.rtf"
touch "$work/before-save"
focus_window "$prompt"; xdotool key ctrl+s
answer_file_dialog "Save As" ""
# The proposed name is the file's own: the save replaces it.
wait_until 10 test "$work/shows.txt.d/monday.rtf" -nt "$work/before-save" || fail "the save did not replace monday.rtf"
[ ! -e "$work/shows.rtf" ] && ok "a .txt in a folder name is left alone" || fail "shows.txt.d/monday.rtf proposed shows.rtf"
close_prompt_with_escape
open_from_main "$work/talk.TXT.bak"
touch "$work/before-save"
focus_window "$prompt"; xdotool key ctrl+s
answer_file_dialog "Save As" ""
wait_until 10 test "$work/talk.TXT.bak" -nt "$work/before-save" || fail "the save did not replace talk.TXT.bak"
[ ! -e "$work/talk.rtf" ] && [ ! -e "$work/talk.TXT.rtf" ] && ok ".TXT before another extension is left alone" ||
    fail "talk.TXT.bak proposed another name: $(ls "$work")"
save_typing "$work/typed"
wait_for_file_holding "$work/typed.rtf" 'Backup plain text' && [ ! -e "$work/typed" ] && ok "a name typed without an extension is saved with .rtf" ||
    fail "the typed name without an extension was saved as: $(ls "$work")"
close_prompt_with_escape
stop_program
finish_scenario
