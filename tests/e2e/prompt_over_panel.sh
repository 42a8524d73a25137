# Journey on a desktop whose panel is set to stay on top (tint2's panel_layer = top, as its own
# default configuration has it): the full-screen prompt covers the panel whenever it is the active
# window, after the demonstration, after one of its dialogs and after a visit to another program;
# and the demonstration leaves the speed slider off the screen with its toolbar, whatever the
# order in which the window manager activates the window.
[ "$desktop" != bare ] || { echo "SKIP: this journey needs a window manager and a panel"; exit 77; }
[ "${E2E_PANEL_LAYER:-}" = top ] || { echo "SKIP: this journey needs the panel on top (E2E_PANEL_LAYER=top)"; exit 77; }
command -v xmessage >/dev/null || { echo "SKIP: xmessage is needed as another program"; exit 77; }
PROMPT="Lectavo 2.0 Main Prompt"
BACKGROUND="#000040"

# covers_panel AFTER: the panel's place (inside the reader cue's strip, which never has text)
# shows the prompt's background.
covers_panel() {
    local colour
    colour=$(pixel_colour 10 $((SH - 5)))
    if [ "$colour" = "$BACKGROUND" ]; then ok "after $1 the prompt covers the panel"; else
        fail "after $1 the panel's place shows $colour, not the prompt's background"
        [ -n "${E2E_SHOTS:-}" ] && cp "$work/screen.png" "$E2E_SHOTS/panel-$desktop-${1//[^a-zA-Z]/_}.png"
    fi
}

# slider_column_clear: the toolbar's slider column, from ScreenWidth - 64 for the slider's width,
# shows nothing but the script's background from top to bottom.
slider_column_clear() {
    local colours
    import -window root "$work/screen.png" 2>/dev/null
    colours=$(convert "$work/screen.png" -crop "41x$((SH - 40))+$((SW - 64))+0" -unique-colors -depth 8 txt:- 2>/dev/null |
        grep -o '#[0-9A-F]\{6\}' | sort -u | tr '\n' ' ')
    if [ "$colours" = "$BACKGROUND " ]; then ok "after $1 the slider's column shows only the script's background"; else
        fail "after $1 the slider's column at ScreenWidth - 64 shows $colours"
        [ -n "${E2E_SHOTS:-}" ] && cp "$work/screen.png" "$E2E_SHOTS/slider-$desktop-$SW-${1//[^a-zA-Z]/_}.png"
    fi
}

start_program
colour=$(pixel_colour 10 $((SH - 5)))
[ "$colour" != "$BACKGROUND" ] && ok "the panel's place shows the panel before the prompt is shown" ||
    die "the panel's place shows $colour before any prompt: the checks below would prove nothing"

main_button "$main" $MAIN_DEMO
prompt=$(wait_for_window "$PROMPT") || die "the demonstration showed no prompt"
wait_until_active "$prompt" 50 || fail "the prompt was not the active window once shown"
# The window manager's own activation and moves are over by now: a later move could uncover the
# panel, and no sign tells when the last has been made; time is let pass.
sleep 0.7
covers_panel "the demonstration"
slider_column_clear "the demonstration"
# The slider is off the screen, not gone: the keys still reach it.
xdotool key Down Down
xdotool key Escape
wait_until_gone "$PROMPT" || die "Escape did not close the prompt"
[ "$(stored_speed)" = 12 ] && ok "the hidden slider still took Down twice (10 to 12)" || fail "the stored speed is $(stored_speed), not 12"

# Shown again with the toolbar still hidden, activation brings the slider back on screen.
main=$(wait_for_window "Lectavo 2.0") || die "the main window did not come back"
main_button "$main" $MAIN_SHOW_PROMPT
prompt=$(wait_for_window "$PROMPT") || die "Show Prompt showed no prompt"
wait_until_active "$prompt" 50 || fail "the prompt was not the active window once shown"
sleep 0.7   # as above
covers_panel "Show Prompt"

# One of the prompt's dialogs, cancelled.
xdotool key ctrl+o
wait_for_dialog "Open" >/dev/null || die "no Open dialog showed"
xdotool key Escape
wait_until_gone "Open" || die "Escape did not close the Open dialog"
wait_until_active "$prompt" 50 || fail "the prompt was not the active window after the Open dialog"
sleep 0.7   # as above
covers_panel "the Open dialog"

# Another program takes the keyboard, and the panel may show again; back in the prompt, it is covered.
xmessage -title "Another program" -geometry 320x80+40+40 "Another program" >/dev/null 2>&1 &
other_pid=$!
other=$(wait_for_window "Another program") || die "xmessage did not show"
wait_until_active "$other" 20 || timeout 5 xdotool windowactivate "$other" 2>/dev/null || true
wait_until_active "$other" 30 || die "the other program did not get the keyboard"
window_count "Another program" | grep -q 1 && ok "the other program is on screen" || fail "the other program is not on screen"
xdotool key alt+Tab
wait_until_active "$prompt" 30 || { fail "Alt+Tab did not return to the prompt"; focus_window "$prompt"; }
sleep 0.7   # as above
covers_panel "Alt+Tab from another program"
kill "$other_pid" 2>/dev/null || true
stop_program
finish_scenario
