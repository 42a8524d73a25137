# Journey on a desktop: the operator's keys and wheel still steer the prompt after every dialog it
# opens, whatever the window manager does with the focus when a dialog closes; the full-screen
# prompt stands above the panel again; the main window takes its keys after its own dialogs; and
# Alt+Tab from another program leads back to the prompt.
[ "$desktop" != bare ] || { echo "SKIP: this journey needs a window manager and a panel"; exit 77; }
command -v xmessage >/dev/null || { echo "SKIP: xmessage is needed as another program"; exit 77; }

PROMPT="Lectavo 2.0 Main Prompt"
BUTTON_X=$((SW - 79 + 36))   # the prompt toolbar's button column
SETUP_Y=$((448 + 12))
printf 'Line %s of a script long enough to scroll, read by the presenter at a steady pace.\n' $(seq 1 40) > "$work/talk.txt"
printf '%s' '{\rtf1\ansi{\fonttbl{\f0 Arial;}}\bin999999999999 ' > "$work/broken.rtf"

start_program
speed=10   # the speed a first run starts with
# Before any prompt, the panel's place shows the panel: what the checks below see there is the
# prompt standing above it.
colour=$(pixel_colour 10 $((SH - 5)))
[ "$colour" != "#000040" ] && ok "the panel's place shows the panel before the prompt is shown" ||
    die "the panel's place shows $colour before any prompt: the panel checks below would prove nothing"
toolbar=hidden   # as the demonstration leaves it

# show_prompt: the main window's Show Prompt button (or the demonstration, the first time).
show_prompt() {
    main=$(wait_for_window "Lectavo 2.0") || die "the main window did not come back"
    main_button "$main" "${1:-$MAIN_SHOW_PROMPT}"
    prompt=$(wait_for_window "$PROMPT") || die "the main window showed no prompt"
    wait_until_active "$prompt" 50 || fail "the prompt was not the active window once shown"
}

# prompt_answers AFTER: nothing is done to help the focus. The pixel where the panel stands shows
# the prompt's background; two F12 presses and one wheel notch away from the user (with the
# toolbar hidden) take the speed up by 1; Escape closes the prompt, which stores the speed.
prompt_answers() {
    local after=$1 colour stored
    sleep 0.7   # the window manager's own moves of the focus are over by now
    # Inside the reader cue's strip, which has the prompt's background and never any text.
    colour=$(pixel_colour 10 $((SH - 5)))
    if [ "$colour" = "#000040" ]; then ok "after $after the prompt stands above the panel"; else
        fail "after $after the panel's place shows $colour, not the prompt's background"
        [ -n "${E2E_SHOTS:-}" ] && cp "$work/screen.png" "$E2E_SHOTS/focus-$desktop-${after//[^a-zA-Z]/_}.png"
    fi
    xdotool key F12 F12
    [ "$toolbar" = shown ] && xdotool key ctrl+h
    xdotool mousemove $((SW / 2)) $((SH / 2)) click 4
    xdotool key Escape
    if ! wait_until_gone "$PROMPT"; then
        fail "after $after a real Escape did not close the prompt ($desktop gave the keyboard to $(xdotool getwindowfocus getwindowname 2>/dev/null || echo nothing))"
        # The next step starts as this one should have ended: the toolbar hidden, the prompt closed.
        focus_window "$prompt"
        [ "$toolbar" = shown ] && xdotool key ctrl+h
        xdotool key Escape
        wait_until_gone "$PROMPT" || die "the prompt would not close at all"
    fi
    toolbar=hidden
    stored=$(stored_speed)
    case $((stored - speed)) in
        1) ok "after $after F12 and the wheel moved the speed and Escape closed the prompt" ;;
        2) fail "after $after F12 moved the speed, the wheel did not ($speed to $stored)" ;;
        -1) fail "after $after the wheel moved the speed, F12 did not ($speed to $stored)" ;;
        *) fail "after $after neither F12 nor the wheel moved the speed as they should ($speed to $stored)" ;;
    esac
    speed=$stored
}

# The prompt's file dialogs, cancelled and completed, and the "Error" box of a damaged file.
show_prompt "$MAIN_DEMO"
xdotool key ctrl+o
wait_for_dialog "Open" >/dev/null || die "no Open dialog showed"
xdotool key Escape
wait_until_gone "Open" || die "Escape did not close the Open dialog"
prompt_answers "the Open dialog was cancelled"

show_prompt
xdotool key ctrl+o
answer_file_dialog "Open" "$work/talk.txt"
prompt_answers "a script was opened"

show_prompt
xdotool key ctrl+s
wait_for_dialog "Save As" >/dev/null || die "no Save As dialog showed"
xdotool key Escape
wait_until_gone "Save As" || die "Escape did not close the Save As dialog"
prompt_answers "the Save As dialog was cancelled"

show_prompt
save_script_as "$work/saved.rtf"
prompt_answers "the script was saved"

# The saved script opened again through the Open dialog reads back as it was: saved once more, it
# makes the same file.
show_prompt
xdotool key ctrl+o
answer_file_dialog "Open" "$work/saved.rtf"
prompt_answers "the saved script was opened"
show_prompt
save_script_as "$work/saved-again.rtf"
prompt_answers "the opened script was saved"
cmp -s "$work/saved.rtf" "$work/saved-again.rtf" && ok "the saved script opened and saved again makes the same file" ||
    fail "the saved script opened and saved again differs: $(cmp "$work/saved.rtf" "$work/saved-again.rtf" 2>&1)"

show_prompt
xdotool key ctrl+o
answer_file_dialog "Open" "$work/broken.rtf"
wait_for_dialog "Error" >/dev/null || die "no Error dialog showed"
xdotool key Return
wait_until_gone "Error" || die "Return did not close the Error box"
prompt_answers "an Error box"

# Setup from the prompt's toolbar, closed each way.
for closing in "Save & Close" "Close" "the close box"; do
    show_prompt
    before=$(pixel_colour "$BUTTON_X" "$SETUP_Y")
    xdotool key ctrl+h
    toolbar=shown
    wait_until 5 colour_is_not "$BUTTON_X" "$SETUP_Y" "$before" || fail "Ctrl+H did not show the toolbar"
    xdotool mousemove "$BUTTON_X" "$SETUP_Y" click 1
    setup=$(wait_for_dialog "Lectavo 2.0 Setup") || die "no Lectavo 2.0 Setup window showed"
    case "$closing" in
        "Save & Close") xdotool mousemove --window "$setup" $((208 + 40)) $((192 + 12)) click 1 ;;
        "Close") xdotool mousemove --window "$setup" $((296 + 40)) $((192 + 12)) click 1 ;;
        *) xdotool key alt+F4 ;;
    esac
    wait_until_gone "Lectavo 2.0 Setup" || die "$closing did not close Setup"
    prompt_answers "Setup closed with $closing"
done

# Edit Selected Text over a selection, closed with OK and with Cancel.
for button in OK Cancel; do
    show_prompt
    # A drag selects part of the script without starting it; a right click on the selection opens
    # the dialog.
    xdotool mousemove 200 150 mousedown 1 mousemove 400 250 mousemove 600 300 mouseup 1
    xdotool mousemove 400 200 click 3
    font=$(wait_for_dialog "Edit Selected Text") || die "no Edit Selected Text window showed"
    [ "$button" = OK ] && x=$((440 + 32)) || x=$((512 + 32))
    xdotool mousemove --window "$font" "$x" $((232 + 12)) click 1
    wait_until_gone "Edit Selected Text" || die "$button did not close Edit Selected Text"
    prompt_answers "Edit Selected Text closed with $button"
done

# main_answers AFTER: the main window takes its keys: its menu's access keys show the prompt.
main_answers() {
    sleep 0.7   # the window manager's own moves of the focus are over by now
    # Alt+P opens the Prompt menu only if the main window has the keyboard.
    xdotool key alt+p
    if wait_until 10 menus_are 1 && choose_in_menu p && prompt=$(wait_for_window "$PROMPT" 30); then
        ok "after $1 the main window's keys work"
        wait_until_active "$prompt" 50 || fail "the prompt was not the active window once shown"
        prompt_answers "the prompt was shown from the main window after $1"
    else
        fail "after $1 the main window's keys do nothing ($desktop gave the keyboard to $(xdotool getwindowfocus getwindowname 2>/dev/null || echo nothing))"
        xdotool key Escape
        show_prompt
        prompt_answers "the prompt was shown after $1"
    fi
}

main=$(wait_for_window "Lectavo 2.0") || die "the main window did not come back"
focus_window "$main"
open_menu alt+h
choose_in_menu Down Return
about=$(wait_for_window "About Lectavo 2.0") || die "Help > About showed no About window"
xdotool mousemove --window "$about" $((232 + 40)) $((264 + 12)) click 1
wait_until_gone "About Lectavo 2.0" || die "Close did not close the About window"
main_answers "the About window"

main=$(wait_for_window "Lectavo 2.0") || die "the main window did not come back"
main_button "$main" $MAIN_OPEN
wait_for_dialog "Open" >/dev/null || die "no Open dialog showed"
xdotool key Escape
wait_until_gone "Open" || die "Escape did not close the Open dialog"
main_answers "the main window's Open dialog"

main=$(wait_for_window "Lectavo 2.0") || die "the main window did not come back"
main_button "$main" $MAIN_SETUP
setup=$(wait_for_dialog "Lectavo 2.0 Setup") || die "no Lectavo 2.0 Setup window showed"
xdotool mousemove --window "$setup" $((296 + 40)) $((192 + 12)) click 1
wait_until_gone "Lectavo 2.0 Setup" || die "Close did not close Setup"
main_answers "the main window's Setup"

# Another program takes the keyboard; Alt+Tab brings the prompt back, full screen over the panel.
show_prompt
xmessage -title "Another program" -geometry 320x80+40+40 "Another program" >/dev/null 2>&1 &
other_pid=$!
other=$(wait_for_window "Another program") || die "xmessage did not show"
# A window manager that keeps a new window from taking the keyboard is asked as a task bar asks.
wait_until_active "$other" 20 || timeout 5 xdotool windowactivate "$other" 2>/dev/null || true
wait_until_active "$other" 30 || die "the other program did not get the keyboard"
listed() { ! net_state "$prompt" | grep -q _NET_WM_STATE_SKIP_TASKBAR; }
wait_until 5 listed || true
if net_state "$prompt" | grep -q _NET_WM_STATE_SKIP_TASKBAR; then
    fail "while another program has the keyboard the prompt stays out of the task bar, and so out of the switcher"
else
    ok "while another program has the keyboard the task bar lists the prompt"
fi
xdotool key alt+Tab
if wait_until_active "$prompt" 30; then ok "Alt+Tab from another program returns to the prompt"; else
    fail "Alt+Tab from another program led to $(xdotool getactivewindow getwindowname 2>/dev/null || echo nothing), not the prompt"
    focus_window "$prompt"
fi
net_state "$prompt" | grep -q _NET_WM_STATE_SKIP_TASKBAR && ok "back in the prompt, it is out of the task bar again" ||
    fail "back in the prompt, its states are $(net_state "$prompt")"
prompt_answers "Alt+Tab"
kill "$other_pid" 2>/dev/null || true

stop_program
finish_scenario
