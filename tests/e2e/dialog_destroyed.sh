# Journey: a dialog's window is destroyed from outside the program (the desktop kills that one
# window). The program no longer counts the dialog open: the prompt's keys act, the remote's
# actions are not refused, and a modeless dialog opens again. The Remote Control dialog that
# comes back is of fixed size, and its New Code asks before it drops every paired device.
token=0f1e2d3c4b5a69788796a5b4c3d2e1f0
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
mkdir -p "$(dirname "$settings")"
printf '[Remote]\nEnabled=True\nPort=%s\nNetwork=False\nToken=%s\n' "$port" "$token" > "$settings"
printf 'Paragraph %s of a script long enough to scroll.\n' $(seq 1 200) > "$work/talk.txt"

# api METHOD ACTION -> the remote's answer, {"type":"ok"} or {"type":"error","message":...}
api() {
    python3 - "$1" "http://127.0.0.1:$port/api/$2" "$token" <<'PY'
import sys, urllib.request, urllib.error
request = urllib.request.Request(sys.argv[2], method=sys.argv[1], data=b"{}" if sys.argv[1] == "POST" else None,
                                 headers={"Authorization": "Bearer " + sys.argv[3]})
try:
    print(urllib.request.urlopen(request, timeout=5).read().decode())
except urllib.error.HTTPError as error:
    print(error.read().decode())
except OSError as error:
    print("unreachable:", error)
PY
}
speed() { api GET state | python3 -c 'import json, sys
try:
    print(json.load(sys.stdin)["speed"])
except ValueError as e:
    print("unknown")'; }
destroy() { python3 "$here/destroy_window.py" "$1"; }
remote_listens() { api GET state | grep -q '"speed"'; }
# remote_acts -> succeeds once Show is no longer refused for a dialog; $answer is the last answer
remote_acts() {
    answer=$(api POST show)
    ! echo "$answer" | grep -q 'a dialog is open'
}
speed_is() { [ "$(speed)" = "$1" ]; }

# 1. The error box of a file that is not there, killed: the remote acts again.
"$program" "$work/missing.rtf" >"$work/program.log" 2>&1 &
pid=$!
box=$(wait_for_window "Error" 300) || die "no error box for a missing file"
wait_until 10 remote_listens || die "the remote does not answer behind the error box: $(api GET state)"
api POST show | grep -q 'a dialog is open' && ok "behind the error box the remote is refused" ||
    fail "the remote acted behind the error box"
destroy "$box"
wait_until_gone "Error" || fail "the error box is still shown"
answer=""
wait_until 5 remote_acts && ok "with the error box gone the remote acts again ($answer)" ||
    fail "with the error box gone the remote is still refused: $answer"

# 2. A modal dialog over the prompt (Save As), killed: F12 speeds the prompt up.
main=$(wait_for_window "Lectavo 2.0") || die "the main window did not appear"
program_alive || die "the program ended with its error box: $(tail -n 3 "$work/program.log")"
stop_program
"$program" "$work/talk.txt" >"$work/program.log" 2>&1 &
pid=$!
main=$(wait_for_window "Lectavo 2.0" 300) || die "the main window did not appear"
wait_until 10 remote_listens || die "the remote does not answer: $(api GET state)"
focus_window "$main"
open_menu alt+p
choose_in_menu p
prompt=$(wait_for_window "Lectavo 2.0 Main Prompt") || die "Show Prompt did not show the prompt"
focus_window "$prompt"
before=$(speed)
[[ "$before" =~ ^-?[0-9]+$ ]] || die "the remote gives no speed: $(api GET state)"
xdotool key ctrl+s
dialog=$(wait_for_dialog "Save As") || die "Ctrl+S showed no Save As dialog"
destroy "$dialog"
wait_until_gone "Save As" || fail "the Save As dialog is still shown"
focus_window "$prompt"
xdotool key F12
wait_until 3 speed_is $((before + 1)) && ok "after the killed dialog F12 speeds the prompt up" ||
    fail "after the killed dialog F12 left the speed at $(speed), was $before"
answer=$(api POST faster)
echo "$answer" | grep -q '"ok"' && ok "and the remote's Faster acts" || fail "the remote's Faster is refused: $answer"
close_prompt_with_escape

# 3. The modeless Remote Control dialog, killed, opens again.
main=$(wait_for_window "Lectavo 2.0") || die "the main window did not come back"
focus_window "$main"
open_menu alt+p
choose_in_menu r
remote=$(wait_for_window "Remote Control") || die "Prompt > Remote Control showed no dialog"
destroy "$remote"
wait_until_gone "Remote Control" || fail "the Remote Control dialog is still counted shown"
focus_window "$main"
open_menu alt+p
choose_in_menu r
remote=$(wait_for_window "Remote Control") && ok "the Remote Control dialog opens again after its window was killed" ||
    fail "the Remote Control dialog did not open again"
# A dialog of fixed size: the window manager offers no maximising (openbox draws its iconify
# button whatever a window asks).
if [ -n "$remote" ]; then
    actions=$(xprop -id "$remote" _NET_WM_ALLOWED_ACTIONS 2>/dev/null)
    echo "$actions" | grep -q 'MAXIMIZE\|ACTION_RESIZE' && fail "the Remote Control dialog can be maximised: $actions" ||
        ok "the Remote Control dialog cannot be maximised or resized"
fi
# New Code asks first: Escape keeps the code, Yes makes a new one.
stored_token() { sed -n 's/^Token=//p' "$settings"; }
token_changed() { [ "$(stored_token)" != "$token" ]; }
if [ -n "$remote" ]; then
    focus_window "$remote"
    xdotool key alt+c
    if answer_box "New Code" Escape; then
        [ "$(stored_token)" = "$token" ] && ok "New Code asked first; Escape kept the code" || fail "Escape changed the code"
        focus_window "$remote"
        xdotool key alt+c
        answer_box "New Code" alt+y || fail "New Code did not ask again"
        wait_until 3 token_changed && ok "Yes made a new code" || fail "Yes kept the old code"
    else
        fail "New Code made a new code without asking"
    fi
fi
program_alive && ok "the program lives on" || fail "the program ended: $(tail -n 3 "$work/program.log")"
stop_program
finish_scenario
