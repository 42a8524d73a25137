# Journey: a script written in a word processor opens through the real Open dialog and is saved as
# RTF under its own name; a hostile DOCX (a zip bomb) is refused with the "Error" box and the
# script on screen stays as it was; an ODT named on the command line opens at start-up.
command -v python3 >/dev/null || { echo "SKIP: python3 makes the hostile file"; exit 77; }
cp "$E2E_OFFICE_CORPUS/lo-script.docx" "$work/talk.docx"
cp "$E2E_OFFICE_CORPUS/pandoc-script.odt" "$work/notes.odt"
python3 - "$work/bomb.docx" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("[Content_Types].xml", "<Types/>")
    z.writestr("word/document.xml", b"\0" * (200 * 1024 * 1024))
PY

start_program
# 1. The DOCX opens from the main window's File > Open, and the prompt shows it.
open_from_main "$work/talk.docx"
program_alive || die "the program ended opening a DOCX"
ok "the DOCX opened and the prompt shows"

# 2. Save proposes talk.rtf: Return in the Save As dialog takes the proposed name.
xdotool key ctrl+s
dialog=$(wait_for_dialog "Save As") || die "no Save As dialog showed"
xdotool key Return
wait_until_gone "Save As" || die "Return did not close the Save As dialog"
wait_until 10 test -s "$work/talk.rtf" && ok "the script opened from talk.docx was saved as talk.rtf" || fail "no talk.rtf was saved"
grep -q "Weather first" "$work/talk.rtf" && grep -q "^{\\\\rtf1" "$work/talk.rtf" &&
    ok "talk.rtf is RTF holding the document's text" || fail "talk.rtf does not hold the document's text as RTF"

# 3. The zip bomb through the prompt's Open: the Error box, then the same script as before.
focus_window "$prompt"
xdotool key ctrl+o
answer_file_dialog "Open" "$work/bomb.docx"
if answer_box "Error" Return; then ok "the zip bomb was refused with the Error box"; else fail "the zip bomb showed no Error box"; fi
program_alive || die "the program ended on the zip bomb"
prompt=$(wait_for_window "Lectavo 2.0 Main Prompt") || die "the prompt went away"
save_typing "$work/after.rtf"
wait_for_file_holding "$work/after.rtf" "Weather first" && ok "after the refusal the script is the one opened before" ||
    fail "after the refusal the script changed"
stop_program

# 4. lectavo FILE with an ODT: the script is there when the prompt is shown.
"$program" "$work/notes.odt" >"$work/program.log" 2>&1 &
pid=$!
main=$(wait_for_window "Lectavo 2.0" 300) || die "the main window did not appear with an ODT named"
focus_window "$main"
open_menu alt+p
choose_in_menu p
prompt=$(wait_for_window "Lectavo 2.0 Main Prompt") || die "Show Prompt did not show the prompt"
save_typing "$work/from-argument.rtf"
wait_for_file_holding "$work/from-argument.rtf" "Shares nested" && ok "the ODT named on the command line is the script" ||
    fail "the ODT named on the command line did not become the script"
stop_program
finish_scenario
