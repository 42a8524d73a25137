# Journey: the script survives what an operator may do on a fresh desktop: opening a long
# plain-text script before the prompt was ever shown, Ctrl+V and Shift+Insert with nothing on the
# clipboard, a middle click while another program holds the primary selection, and a paste of a
# formatted page that another program offers.
command -v xclip >/dev/null || { echo "SKIP: xclip is needed for this scenario"; exit 77; }
[ -f "${E2E_LONG_SCRIPT:-}" ] || { echo "SKIP: the long script ${E2E_LONG_SCRIPT:-} is absent"; exit 77; }
cp "$E2E_LONG_SCRIPT" "$work/speech.txt"

# 1. Open File right after start-up with a long plain-text script, then Show Prompt.
start_program
focus_window "$main"
open_menu alt+f
choose_in_menu o
answer_file_dialog "Open" "$work/speech.txt"
# Show Prompt is offered once the script is loaded; a program that spins in its layout then never
# opens its menu again: Show Prompt proves it answers.
wait_until 30 main_button_enabled $MAIN_SHOW_PROMPT || die "the long script did not load: Show Prompt is not offered"
focus_window "$main"
open_menu alt+p
choose_in_menu p
wait_for_window "Lectavo 2.0 Main Prompt" 300 >/dev/null || die "after opening the long script Show Prompt does nothing"
program_alive || die "the program ended while opening the long script"
ok "a long script opened before the prompt was shown; Show Prompt answers"
stop_program

# 2. A fresh display has no clipboard owner: the paste keys paste nothing and harm nothing.
start_program
focus_window "$main"
xdotool key ctrl+n
prompt=$(wait_for_window "Lectavo 2.0 Main Prompt") || die "New did not show the prompt"
focus_window "$prompt"
xdotool type --delay 20 "kept words"
xdotool key ctrl+v
survives "Ctrl+V with an empty clipboard"
xdotool key shift+Insert
survives "Shift+Insert with an empty clipboard"
ok "Ctrl+V and Shift+Insert with nothing on the clipboard"

# 3. Another program holds the primary selection; a middle click on the script pastes nothing.
printf 'INTRUDER' > "$work/intruder.txt"
offer_selection primary "$work/intruder.txt"
read -r px py _ < <(geometry "$prompt")
xdotool mousemove $((px + 300)) $((py + 40)) click 2
survives "the middle click"
save_script_as "$work/saved.rtf"
grep -q "kept words" "$work/saved.rtf" || fail "the typed words are not in the saved script"
if grep -q "INTRUDER" "$work/saved.rtf"; then fail "the middle click pasted the primary selection"; else
    ok "a middle click does not paste the primary selection"; fi

# 4. Another program offers a formatted page on the clipboard: the paste keeps what a save keeps.
printf '%s' '<meta charset="utf-8"><p>Pasted <b>bold</b> <img src="data:image/png;base64,iVBORw0KGgo=">words</p><table><tr><td>Cue</td><td>Line</td></tr></table><ul><li>Point</li></ul>' \
    > "$work/page.html"
offer_selection clipboard "$work/page.html" text/html
focus_window "$prompt"
xdotool key ctrl+End ctrl+v
survives "pasting a formatted page"
rm -f "$work/saved.rtf"
save_script_as "$work/saved.rtf"
pasted_ok=1
grep -q 'Pasted \\b bold\\b0' "$work/saved.rtf" || { fail "the pasted bold word is not saved as bold"; pasted_ok=0; }
grep -q 'Cue\\tab Line' "$work/saved.rtf" || { fail "the pasted table row is not saved as tab-separated cells"; pasted_ok=0; }
grep -q '\\u8226' "$work/saved.rtf" || grep -q "\\\\'95" "$work/saved.rtf" || { fail "the list item's bullet is not saved"; pasted_ok=0; }
if grep -q '\\u-4\|\\u65532' "$work/saved.rtf"; then fail "the pasted picture was saved as a replacement character"; pasted_ok=0; fi
[ "$pasted_ok" -eq 1 ] && ok "a formatted page from another program pastes as it saves"

stop_program
finish_scenario
