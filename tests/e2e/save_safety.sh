# Journey: no file is emptied or replaced by surprise. Save asks before it replaces another file
# and when the script's file changed on disk; the proposed name changes only a final ".txt"; a
# device, a FIFO or a link to a device is never replaced, as a save target or as the settings file,
# and start-up never waits on one.
confirm="Confirm Save As"

# save_typing PATH: Ctrl+S in the prompt and PATH typed into the Save As dialog.
save_typing() {
    focus_window "$prompt"
    xdotool key ctrl+s
    answer_file_dialog "Save As" "$1"
}
# answer_box TITLE KEY: the box TITLE shows; KEY answers it.
answer_box() {
    local box
    box=$(wait_for_window "$1" 50) || return 1
    focus_window "$box"
    xdotool key "$2"
    wait_until_gone "$1" || die "$2 did not close $1"
}
kind_of() { stat -c %F "$1"; }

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
sleep 0.5
grep -q 'New words' "$work/existing.rtf" && ok "Yes replaced the file" || fail "Yes did not replace the file"
focus_window "$prompt"
xdotool type --delay 10 " and more"
save_typing "$work/existing.rtf"
sleep 1
[ "$(window_count "$confirm")" -eq 0 ] && ok "the script's own file is replaced without a question" ||
    { fail "saving over the script's own file asked"; answer_box "$confirm" alt+y; }
grep -q 'and more' "$work/existing.rtf" || fail "the own-file save did not write"

# 2. Another program changes the file: Save says so and asks; No keeps that program's version.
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
sleep 0.5
[ -f "$work/SCRIPT.rtf" ] && grep -q 'Upper case plain text' "$work/SCRIPT.rtf" && ok "SCRIPT.TXT proposes SCRIPT.rtf" ||
    fail "SCRIPT.TXT did not propose SCRIPT.rtf: $(ls "$work")"
grep -q '^Upper case plain text' "$work/SCRIPT.TXT" && ok "the plain-text original stays plain text" || fail "SCRIPT.TXT was turned into RTF"
close_prompt_with_escape
open_from_main "$work/shows.txt.d/monday.rtf"
focus_window "$prompt"; xdotool key ctrl+s
answer_file_dialog "Save As" ""
sleep 0.5
[ ! -e "$work/shows.rtf" ] && ok "a .txt in a folder name is left alone" || fail "shows.txt.d/monday.rtf proposed shows.rtf"
close_prompt_with_escape
open_from_main "$work/talk.TXT.bak"
focus_window "$prompt"; xdotool key ctrl+s
answer_file_dialog "Save As" ""
sleep 0.5
[ ! -e "$work/talk.rtf" ] && [ ! -e "$work/talk.TXT.rtf" ] && ok ".TXT before another extension is left alone" ||
    fail "talk.TXT.bak proposed another name: $(ls "$work")"
save_typing "$work/typed"
sleep 0.5
[ -f "$work/typed.rtf" ] && [ ! -e "$work/typed" ] && ok "a name typed without an extension is saved with .rtf" ||
    fail "the typed name without an extension was saved as: $(ls "$work")"

# 4. A device node, a FIFO and a link to a device as the save target: refused with a message, left as they were.
# The names end in .rtf: a name without one would be saved as a new "NAME.rtf" beside it.
mknod "$work/device.rtf" c 1 3 2>/dev/null || true
mkfifo "$work/fifo.rtf"
[ -e "$work/device.rtf" ] && ln -s "$work/device.rtf" "$work/device-link.rtf"
for target in device.rtf fifo.rtf device-link.rtf; do
    [ -e "$work/$target" ] || { echo "skip: no $target here"; continue; }
    before=$(kind_of "$work/$target")
    save_typing "$work/$target"
    if answer_box "Error" Return; then ok "saving onto the $target was refused with a message"; else
        fail "saving onto the $target showed no message"; answer_box "$confirm" Escape || true; fi
    [ "$(kind_of "$work/$target")" = "$before" ] && ok "the $target is still a $before" || fail "the $target became $(kind_of "$work/$target")"
done
close_prompt_with_escape
stop_program

# 5. The settings file is a FIFO, a device or a link to a device: start-up does not wait on it,
#    Ctrl+M (which stores the mirror setting) leaves it as it was.
mkdir -p "$(dirname "$settings")"
for kind in fifo device device-link; do
    [ -e "$work/$kind.rtf" ] || continue
    rm -f "$settings"
    case $kind in
        fifo) mkfifo "$settings" ;;
        device) mknod "$settings" c 1 3 ;;
        device-link) ln -s "$work/device.rtf" "$settings" ;;
    esac
    before=$(kind_of "$settings")
    start_program
    ok "start-up with a $kind as the settings file"
    main_button "$main" $MAIN_NEW
    prompt=$(wait_for_window "Lectavo 2.0 Main Prompt") || die "New did not show the prompt"
    focus_window "$prompt"
    xdotool key ctrl+m; sleep 0.5; xdotool key ctrl+m; sleep 0.5
    program_alive || die "the program ended with a $kind as the settings file"
    [ "$(kind_of "$settings")" = "$before" ] && ok "the $kind settings file is still a $before" ||
        fail "the $kind settings file became $(kind_of "$settings")"
    [ "$kind" = device-link ] && [ "$(kind_of "$work/device.rtf")" != "character special file" ] && fail "the linked device was replaced"
    stop_program
done
rm -f "$settings"
finish_scenario
