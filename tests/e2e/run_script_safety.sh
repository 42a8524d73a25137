#!/usr/bin/env bash
# The script survives what an operator may do on a fresh desktop: opening a long plain-text script
# before the prompt was ever shown, Ctrl+V and Shift+Insert with nothing on the clipboard, and a
# middle click while another program holds the primary selection.
# Usage: run_script_safety.sh path/to/lectavo path/to/numbered-speech-5000-lines.txt
set -euo pipefail
program=$1 fixture=$2
for tool in xvfb-run xdotool xclip; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is needed for this end-to-end run"; exit 77; }
done
[ -f "$fixture" ] || { echo "SKIP: the long script $fixture is absent"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset QT_QPA_PLATFORM
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
cp "$fixture" "$work/speech.txt"

cat > "$work/scenario.sh" <<'SCENARIO'
set -euo pipefail
program=$1 work=$2
fail() { echo "FAIL: $*"; kill "$pid" 2>/dev/null || true; exit 1; }
wait_for_window() {   # name [tries] -> window id
    local id=""
    for _ in $(seq 1 "${2:-100}"); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
alive() { kill -0 "$pid" 2>/dev/null; }
# Types a path into the file dialog that has the focus and accepts it.
answer_dialog() {
    sleep 0.5
    xdotool key ctrl+a
    xdotool type --delay 5 "$1"
    xdotool key Return
}

# 1. Open File right after start-up with a long plain-text script, then Show Prompt.
"$program" & pid=$!
main=$(wait_for_window "Lectavo 2.0") || fail "the main window did not appear"
timeout 5 xdotool windowfocus --sync "$main" || true
xdotool key alt+f; sleep 0.3; xdotool key o
answer_dialog "$work/speech.txt"
# A program that spins in its layout never paints its menu again; Show Prompt proves it answers.
sleep 2
timeout 5 xdotool windowfocus --sync "$main" || true
xdotool key alt+p; sleep 0.3; xdotool key p
wait_for_window "Lectavo 2.0 Main Prompt" 300 >/dev/null || fail "after opening the long script Show Prompt does nothing"
alive || fail "the program ended while opening the long script"
echo "ok - a long script opened before the prompt was shown; Show Prompt answers"
kill "$pid"; wait "$pid" 2>/dev/null || true

# 2. A fresh display has no clipboard owner: the paste keys paste nothing and harm nothing.
"$program" & pid=$!
main=$(wait_for_window "Lectavo 2.0") || fail "the main window did not appear"
timeout 5 xdotool windowfocus --sync "$main" || true
xdotool key ctrl+n
prompt=$(wait_for_window "Lectavo 2.0 Main Prompt") || fail "New did not show the prompt"
timeout 5 xdotool windowfocus --sync "$prompt" || true
xdotool type --delay 20 "kept words"
xdotool key ctrl+v; sleep 0.5
alive || fail "Ctrl+V with an empty clipboard ended the program"
xdotool key shift+Insert; sleep 0.5
alive || fail "Shift+Insert with an empty clipboard ended the program"
echo "ok - Ctrl+V and Shift+Insert with nothing on the clipboard"

# 3. Another program holds the primary selection; a middle click on the script pastes nothing.
printf 'INTRUDER' | xclip -selection primary -loops 5 &
sleep 0.3
read -r px py < <(xdotool getwindowgeometry "$prompt" | awk '/Position/{split($2,a,","); print a[1], a[2]}')
xdotool mousemove $((px + 300)) $((py + 40)) click 2
sleep 0.5
alive || fail "the middle click ended the program"
xdotool key ctrl+s
answer_dialog "$work/saved.rtf"
for _ in $(seq 1 50); do [ -s "$work/saved.rtf" ] && break; sleep 0.1; done
[ -s "$work/saved.rtf" ] || fail "the script was not saved"
grep -q "kept words" "$work/saved.rtf" || fail "the typed words are not in the saved script"
grep -q "INTRUDER" "$work/saved.rtf" && fail "the middle click pasted the primary selection"
echo "ok - a middle click does not paste the primary selection"

# 4. Another program offers a formatted page on the clipboard: the paste keeps what a save keeps.
printf '%s' '<meta charset="utf-8"><p>Pasted <b>bold</b> <img src="data:image/png;base64,iVBORw0KGgo=">words</p><table><tr><td>Cue</td><td>Line</td></tr></table><ul><li>Point</li></ul>' \
    | xclip -selection clipboard -t text/html -loops 3 &
sleep 0.3
timeout 5 xdotool windowfocus --sync "$prompt" || true
xdotool key ctrl+End ctrl+v; sleep 0.5
alive || fail "pasting a formatted page ended the program"
rm -f "$work/saved.rtf"
xdotool key ctrl+s
answer_dialog "$work/saved.rtf"
for _ in $(seq 1 50); do [ -s "$work/saved.rtf" ] && break; sleep 0.1; done
[ -s "$work/saved.rtf" ] || fail "the script with the paste was not saved"
grep -q 'Pasted \\b bold\\b0' "$work/saved.rtf" || fail "the pasted bold word is not saved as bold"
grep -q 'Cue\\tab Line' "$work/saved.rtf" || fail "the pasted table row is not saved as tab-separated cells"
grep -q '\\u8226' "$work/saved.rtf" || grep -q "\\\\'95" "$work/saved.rtf" || fail "the list item's bullet is not saved"
grep -q '\\u-4\|\\u65532' "$work/saved.rtf" && fail "the pasted picture was saved as a replacement character"
echo "ok - a formatted page from another program pastes as it saves"
kill "$pid"; wait "$pid" 2>/dev/null || true
SCENARIO

timeout 150 xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/scenario.sh" "$program" "$work"
