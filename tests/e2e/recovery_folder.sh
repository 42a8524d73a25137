# Journey: the recovery folder holds more than its own copies (other programs' files of a like
# name, a 2 GB file under a copy's name). File > Recover Unsaved Script offers the store's five
# newest copies and nothing else; nothing in the folder is read whole or touched.
source "$here/recovery_support.sh"

mkdir -p "$recovery"
for n in $(seq 1 40); do printf '{\\rtf1 not a copy %s\\par}\n' "$n" > "$recovery/unsaved-note-$n.rtf"; done
# Eight copies of the store's naming, an hour apart, the newest last.
for n in 1 2 3 4 5 6 7 8; do
    copy="$recovery/unsaved-20270104-0${n}0000-000-4242-$n.rtf"
    printf '{\\rtf1\\ansi Kept script number %s\\par\n}\n' "$n" > "$copy"
    touch -d "-$((9 - n)) hours" "$copy"
done
# Newest of all, under a copy's name: a sparse 2 GB file, which would take the program seconds
# and gigabytes to read.
truncate -s 2G "$recovery/unsaved-20270104-100000-000-4242-99.rtf"

start_program
# Four steps down: the menu's last entry, the fifth newest copy.
main=$(wait_for_window "Lectavo 2.0") || die "the main window did not appear"
focus_window "$main"
open_menu alt+f
open_menu r 2
import -window root "$work/menu.png" 2>/dev/null || true
choose_in_menu Down Down Down Down Return
prompt=$(wait_for_window "Lectavo 2.0 Main Prompt" 50) || die "recovering the last entry showed no prompt"
focus_window "$prompt"
save_script_as "$work/last.rtf"
grep -q 'Kept script number 4' "$work/last.rtf" && ok "the menu's fifth entry is the fifth newest copy" ||
    fail "the last entry recovered $(grep -o 'number [0-9]*' "$work/last.rtf" || echo nothing), not copy 4"
close_prompt_with_escape

# Saved, copy 4 is gone: five steps down from the newest wrap round to the newest again, past
# five entries and no more. The newest is a copy, not the 2 GB file.
main=$(wait_for_window "Lectavo 2.0") || die "the main window did not come back"
focus_window "$main"
open_menu alt+f
open_menu r 2
choose_in_menu Down Down Down Down Down Return
prompt=$(wait_for_window "Lectavo 2.0 Main Prompt" 50) || die "recovering showed no prompt"
focus_window "$prompt"
save_script_as "$work/first.rtf"
grep -q 'Kept script number 8' "$work/first.rtf" && ok "five entries and no more: five steps down wrap round to the newest copy, not the 2 GB file" ||
    fail "the first entry recovered $(grep -o 'number [0-9]*' "$work/first.rtf" || echo nothing)"
rss=$(awk '/VmRSS/{print $2}' "/proc/$pid/status")
[ "$rss" -lt 1000000 ] && ok "the program holds $((rss / 1024)) MB: the 2 GB file was not read" ||
    fail "the program grew to $((rss / 1024)) MB"

# A new copy drops the store's oldest, never another program's files or the large file.
type_at_end " and edited"
wait_until 10 copy_holding "number 8 and edited" && ok "the edit was kept" || fail "the edit was not kept"
[ "$(ls "$recovery"/unsaved-note-*.rtf | wc -l)" -eq 40 ] && ok "the other files of the folder are untouched" ||
    fail "only $(ls "$recovery"/unsaved-note-*.rtf | wc -l) of the 40 other files are left"
[ "$(stat -c %s "$recovery/unsaved-20270104-100000-000-4242-99.rtf")" -eq $((2 * 1024 * 1024 * 1024)) ] &&
    ok "the large file is untouched" || fail "the large file was changed"
close_prompt_with_escape
exit_program
finish_scenario
