# Journey: a paste cannot hang the program or change the script unasked, and Edit Selected Text
# changes only what the operator changed. A 3 MB plain-text paste is refused at once with the
# "Error" box and the script unchanged; a 1 MB paste goes in; a width change with the long script
# answers; a mixed selection made italic keeps each run's font, size and colour.
command -v xclip >/dev/null || { echo "SKIP: xclip is needed for this scenario"; exit 77; }
command -v python3 >/dev/null || { echo "SKIP: python3 makes the pasted text"; exit 77; }
SW=1280
# speech MEGABYTES FILE: numbered lines of words, as a long script is pasted.
speech() {
    python3 - "$1" "$2" <<'PY'
import sys
words = "alpha charlie delta golf hotel india juliet kilo lima mike november oscar papa".split()
size, out = float(sys.argv[1]) * 1024 * 1024, []
n = total = 0
while total < size:
    line = "%05d " % n + " ".join(words[(n * 5 + w * 3) % 13] for w in range(3 + (n * 7) % 10))
    out.append(line); total += len(line) + 1; n += 1
out.append("LAST LINE OF THE PASTE")
open(sys.argv[2], "w").write("\n".join(out) + "\n")
PY
}
# save_waiting PATH: Ctrl+S and PATH into Save As, allowing a busy machine a minute to answer.
save_waiting() {
    focus_window "$prompt"
    xdotool key ctrl+s
    local dialog
    dialog=$(wait_for_window "Save As" 600) ||
        die "the program did not answer Ctrl+S within a minute ($(window_count "Error") Error box shown)"
    focus_window "$dialog"; xdotool key ctrl+a; xdotool type --delay 20 "$1"; xdotool key Return
    wait_until 30 test -s "$1" || true
}
# The toolbar's Select All button, which is there while the toolbar is shown.
TOOLBAR_X=$((SW - 79 + 36)) TOOLBAR_Y=$((416 + 12))
speech 3 "$work/three.txt"
speech 1 "$work/one.txt"

start_program
main_button "$main" $MAIN_NEW
prompt=$(wait_for_window "Lectavo 2.0 Main Prompt") || die "New did not show the prompt"
focus_window "$prompt"
xdotool type --delay 10 "Kept words"

# 1. 3 MB: refused with the message, nothing pasted.
offer_selection clipboard "$work/three.txt"
focus_window "$prompt"
xdotool key ctrl+v
if box=$(wait_for_window "Error" 150); then
    ok "a 3 MB paste was refused with the Error box"
    focus_window "$box"; xdotool key Return
    wait_until_gone "Error" || die "Return did not close the Error box"
else
    fail "a 3 MB paste showed no Error box within 15 seconds"
fi
program_alive || die "the program ended on a 3 MB paste"
save_waiting "$work/after-refusal.rtf"
grep -q 'Kept words' "$work/after-refusal.rtf" && ! grep -q 'LAST LINE OF THE PASTE' "$work/after-refusal.rtf" &&
    [ "$(wc -c < "$work/after-refusal.rtf")" -lt 10000 ] && ok "the refused paste left the script unchanged" ||
    fail "the refused paste changed the script"

# 2. 1 MB: pasted whole; the program answers afterwards (a save finishes).
offer_selection clipboard "$work/one.txt"
focus_window "$prompt"
xdotool key ctrl+End ctrl+v
# The program takes its keys in order: once the save's dialog has come, the paste is done, and a
# refusal would have shown its box.
save_waiting "$work/one-pasted.rtf"
[ "$(window_count "Error")" -eq 0 ] || fail "a 1 MB paste was refused"
program_alive || die "the program ended on a 1 MB paste"
grep -q 'LAST LINE OF THE PASTE' "$work/one-pasted.rtf" && grep -q 'Kept words' "$work/one-pasted.rtf" &&
    ok "a 1 MB paste went in whole" || fail "the 1 MB paste is not all in the saved script"

# 3. The toolbar hidden and shown with the long script: the width changes, the program answers.
focus_window "$prompt"
button=$(pixel_colour "$TOOLBAR_X" "$TOOLBAR_Y")
xdotool key ctrl+h
wait_until 60 colour_is_not "$TOOLBAR_X" "$TOOLBAR_Y" "$button" || fail "Ctrl+H with a long script did not hide the toolbar"
xdotool key ctrl+h
wait_until 60 colour_is "$TOOLBAR_X" "$TOOLBAR_Y" "$button" || fail "Ctrl+H again with a long script did not show the toolbar"
focus_window "$prompt"
xdotool key ctrl+s
if dialog=$(wait_for_window "Save As" 600); then ok "width changes with a long script leave the program answering"
    focus_window "$dialog"; xdotool key Escape; wait_until_gone "Save As" || true
else fail "after the width changes the program did not answer"; fi
close_prompt_with_escape
stop_program

# 4. A selection of runs in different fonts, sizes and colours, made italic: each run keeps its own.
cat > "$work/mixed.rtf" <<'RTF'
{\rtf1\ansi\deff0{\fonttbl{\f0\froman Times New Roman;}{\f1\fswiss Liberation Sans;}}{\colortbl;\red255\green0\blue0;\red0\green0\blue255;}
\f0\fs96\cf1 Red serif words\par
\f1\fs56\cf2 Blue sans words\par
}
RTF
start_program
open_from_main "$work/mixed.rtf"
xdotool mousemove $((SW - 79 + 36)) $((416 + 12)) click 1   # Select All
xdotool mousemove 400 100 click 3
font=$(wait_for_window "Edit Selected Text") || die "a right click on the selection showed no Edit Selected Text"
read -r fx fy _ _ < <(geometry "$font")
xdotool mousemove $((fx + 360 + 8)) $((fy + 24 + 8)) click 1     # Italic
xdotool mousemove $((fx + 440 + 32)) $((fy + 232 + 12)) click 1  # OK
wait_until_gone "Edit Selected Text" || die "OK did not close Edit Selected Text"
save_script_as "$work/italic.rtf" $((SW - 79 + 36)) $((520 + 12))
flat=$(tr -d '\r\n' < "$work/italic.rtf")
mixed_ok=1
grep -q 'Liberation Sans' "$work/italic.rtf" && grep -q 'Times New Roman' "$work/italic.rtf" || { fail "a font was replaced"; mixed_ok=0; }
echo "$flat" | grep -q '\\fs96[^0-9]' && echo "$flat" | grep -q '\\fs56[^0-9]' || { fail "a size was replaced"; mixed_ok=0; }
grep -q '\\red255\\green0\\blue0' "$work/italic.rtf" && grep -q '\\red0\\green0\\blue255' "$work/italic.rtf" || { fail "a colour was replaced"; mixed_ok=0; }
# Each run of text starts italic in its paragraph (the paragraph mark itself may stay upright).
echo "$flat" | grep -q '\\pard[^ ]*\\i[^0-9a-z][^ ]* Red serif words' && echo "$flat" | grep -q '\\pard[^ ]*\\i[^0-9a-z][^ ]* Blue sans words' ||
    { fail "the selection is not all italic"; mixed_ok=0; }
[ "$mixed_ok" -eq 1 ] && ok "italic on a mixed selection kept each run's font, size and colour" || echo "saved: $flat"
stop_program
finish_scenario
