# Journey under a window manager with a task-bar panel: the prompt window covers the whole screen,
# panel included, and neither it nor the About window is listed in the task bar.
[ "$desktop" != bare ] || { echo "SKIP: this journey needs a window manager and a panel"; exit 77; }
panel_shot() { import -window root -crop "${SW}x${PANEL_HEIGHT}+0+$((SH - PANEL_HEIGHT))" "$1" 2>/dev/null; }
shot() { [ -n "${E2E_SHOTS:-}" ] && import -window root "$E2E_SHOTS/$1" 2>/dev/null || true; }

# panel_lists_main: the panel has drawn the main window's task (it shows other than before the
# program started) and has finished drawing.
panel_lists_main() {
    local now
    now=$(region_print 0 $((SH - PANEL_HEIGHT)) "$SW" "$PANEL_HEIGHT")
    [ "$now" != "$empty_panel" ] && region_still 0 $((SH - PANEL_HEIGHT)) "$SW" "$PANEL_HEIGHT"
}
wait_until 5 region_still 0 $((SH - PANEL_HEIGHT)) "$SW" "$PANEL_HEIGHT" || true
empty_panel=$(region_print 0 $((SH - PANEL_HEIGHT)) "$SW" "$PANEL_HEIGHT")
start_program
wait_until 10 panel_lists_main || fail "the task bar did not list the main window"
panel_shot "$work/panel-main.png"

# The About window stays out of the task bar.
focus_window "$main"
open_menu alt+h
shot desktop-menu.png
choose_in_menu Down Return
about=$(wait_for_window "About Lectavo 2.0") || die "Help > About showed no About window"
sleep 0.5   # time for the task bar to list the About window, were it to: nothing to wait for
shot desktop-about.png
net_state "$about" | grep -q _NET_WM_STATE_SKIP_TASKBAR && ok "the About window asks to stay out of the task bar" ||
    fail "the About window's states: $(net_state "$about")"
panel_shot "$work/panel-about.png"
if [ "$(compare -metric AE "$work/panel-main.png" "$work/panel-about.png" null: 2>&1 || true)" = 0 ]; then
    ok "the task bar does not list the About window"
else
    fail "the task bar changed when the About window opened"
fi
xdotool mousemove --window "$about" $((232 + 40)) $((264 + 12)) click 1
wait_until_gone "About Lectavo 2.0" || die "Close did not close the About window"

# The prompt window is full screen over the panel and out of the task bar.
main_button "$main" $MAIN_DEMO
prompt=$(wait_for_window "Lectavo 2.0 Main Prompt") || die "the demonstration did not show the prompt"
# covers_screen: the window manager has made the prompt full screen, and it has drawn itself there.
covers_screen() {
    local px py pw ph
    read -r px py pw ph < <(geometry "$prompt")
    [ "$px $py $pw $ph" = "0 0 $SW $SH" ] && net_state "$prompt" | grep -q _NET_WM_STATE_FULLSCREEN &&
        colour_is $((SW / 2)) $((SH - 5)) "#000040"
}
wait_until 10 covers_screen || true
shot desktop-prompt.png
read -r px py pw ph < <(geometry "$prompt")
[ "$px" -eq 0 ] && [ "$py" -eq 0 ] && [ "$pw" -eq "$SW" ] && [ "$ph" -eq "$SH" ] && ok "the prompt window covers the screen, ${pw}x${ph} at $px,$py" ||
    fail "the prompt window is ${pw}x${ph} at $px,$py on a ${SW}x${SH} screen"
net_state "$prompt" | grep -q _NET_WM_STATE_FULLSCREEN && ok "the prompt window is full screen to the window manager" ||
    fail "the prompt window's states: $(net_state "$prompt")"
net_state "$prompt" | grep -q _NET_WM_STATE_SKIP_TASKBAR && ok "the prompt window asks to stay out of the task bar" ||
    fail "the prompt window's states: $(net_state "$prompt")"
# What shows at the panel's place is the prompt, not the panel: the prompt's background colour.
colour=$(pixel_colour $((SW / 2)) $((SH - 5)))
[ "$colour" = "#000040" ] && ok "the prompt's background shows where the panel stands" || fail "at the panel's place the screen shows $colour"

stop_program
finish_scenario
