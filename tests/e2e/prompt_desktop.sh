# Journey under a window manager with a task-bar panel (openbox, tint2): the prompt window covers
# the whole screen, panel included, and neither it nor the About window is listed in the task bar.
mkdir -p "$work/tint2"
# A panel of task buttons only, with no clock, so that its picture changes only with its tasks.
cat > "$work/tint2/tint2rc" <<'RC'
panel_items = T
panel_position = bottom center horizontal
panel_size = 100% 30
panel_background_id = 0
taskbar_mode = single_desktop
task_text = 1
task_icon = 1
task_maximum_size = 160 30
task_font_color = #000000 100
task_active_font_color = #000000 100
task_background_id = 0
task_active_background_id = 0
RC
openbox >"$work/openbox.log" 2>&1 &
wm=$!
for _ in $(seq 1 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
tint2 -c "$work/tint2/tint2rc" >"$work/tint2.log" 2>&1 &
panel_pid=$!
panel=$(wait_for_window "tint2" 50 || xdotool search --class tint2 2>/dev/null | head -n 1) || die "tint2 did not start"
read -r SW SH < <(xdpyinfo 2>/dev/null | awk '/dimensions:/{split($2, d, "x"); print d[1], d[2]}')
panel_shot() { import -window root -crop "${SW}x30+0+$((SH - 30))" "$1" 2>/dev/null; }
shot() { [ -n "${E2E_SHOTS:-}" ] && import -window root "$E2E_SHOTS/$1" 2>/dev/null || true; }
net_state() { xprop -id "$1" _NET_WM_STATE 2>/dev/null; }

start_program
sleep 0.5
panel_shot "$work/panel-main.png"

# The About window stays out of the task bar.
focus_window "$main"
xdotool key alt+h; sleep 0.5; shot desktop-menu.png
sleep 0.3
xdotool key Down Return
about=$(wait_for_window "About Lectavo 2.0") || die "Help > About showed no About window"
sleep 0.5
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
sleep 1
shot desktop-prompt.png
read -r px py pw ph < <(geometry "$prompt")
[ "$px" -eq 0 ] && [ "$py" -eq 0 ] && [ "$pw" -eq "$SW" ] && [ "$ph" -eq "$SH" ] && ok "the prompt window covers the screen, ${pw}x${ph} at $px,$py" ||
    fail "the prompt window is ${pw}x${ph} at $px,$py on a ${SW}x${SH} screen"
net_state "$prompt" | grep -q _NET_WM_STATE_FULLSCREEN && ok "the prompt window is full screen to the window manager" ||
    fail "the prompt window's states: $(net_state "$prompt")"
net_state "$prompt" | grep -q _NET_WM_STATE_SKIP_TASKBAR && ok "the prompt window asks to stay out of the task bar" ||
    fail "the prompt window's states: $(net_state "$prompt")"
# What shows at the panel's place is the prompt, not the panel: the prompt's background colour.
import -window root "$work/prompt.png" 2>/dev/null
colour=$(convert "$work/prompt.png" -crop 1x1+$((SW / 2))+$((SH - 5)) -depth 8 txt:- 2>/dev/null | tail -n 1 | grep -o '#[0-9A-F]\{6\}' | head -n 1)
[ "$colour" = "#000040" ] && ok "the prompt's background shows where the panel stands" || fail "at the panel's place the screen shows $colour"

stop_program
kill "$panel_pid" "$wm" 2>/dev/null || true
finish_scenario
