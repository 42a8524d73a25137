# Journey on two screens (E2E_MONITORS cuts the display into two monitors): the Operator View
# opens on the screen the full-screen prompt leaves free, never under it; a click on any of its
# buttons, on its picture or into its duration entry leaves the presenter's keys (F6, Ctrl+M, the
# clicker's PageDown and B) acting on the prompt, the entry taking keys only while it is typed in.
# The prompt's state is read through the remote on the loopback address.
[ "$desktop" != bare ] || { echo "SKIP: this journey needs a window manager and a panel"; exit 77; }
[ -n "${E2E_MONITORS:-}" ] || { echo "SKIP: this journey needs two monitors (E2E_MONITORS)"; exit 77; }
PROMPT="Lectavo 2.0 Main Prompt"
port=$((20000 + RANDOM % 20000))
token=0f1e2d3c4b5a69788796a5b4c3d2e1f0
# placed -> succeeds once the prompt fills its screen (W0 H0 X0 Y0) and the view lies inside the
# other one (W1 H1 X1 Y1)
placed() {
    local px py pw ph vx vy vw vh
    read -r px py pw ph < <(geometry "$prompt")
    read -r vx vy vw vh < <(geometry "$view")
    [ "$px $py $pw $ph" = "$X0 $Y0 $W0 $H0" ] && [ "$vx" -ge "$X1" ] && [ $((vx + vw)) -le $((X1 + W1)) ] &&
        [ "$vy" -ge "$Y1" ] && [ $((vy + vh)) -le $((Y1 + H1)) ]
}
# journey first|second: the prompt on that monitor (through Prompt Screen), the view on the other.
journey() {
    local first second chosen=""
    read -r first second <<<"$E2E_MONITORS"
    if [ "$1" = second ]; then
        read -r second first <<<"$E2E_MONITORS"
        # Prompt Screen names the second monitor as the desktop names it.
        chosen="PromptScreen=$(xrandr --listmonitors | awk 'NR == 3 {print $2}' | tr -d '+*')"
    fi
    IFS='x+' read -r W0 H0 X0 Y0 <<<"$first"
    IFS='x+' read -r W1 H1 X1 Y1 <<<"$second"
    mkdir -p "$(dirname "$settings")"
    cat > "$settings" <<INI
[Prefs]
$chosen
OperatorView=True
Clicker=True
ScrollSpeed=10

$(remote_settings)
INI
    printf 'Line %s of a script long enough to scroll, read by the presenter at a steady pace.\n' $(seq 1 300) > "$work/talk.txt"

    "$program" "$work/talk.txt" >"$work/program.log" 2>&1 &
    pid=$!
    main=$(wait_for_window "Lectavo 2.0" 300) || die "the main window did not appear"
    main_button "$main" $MAIN_SHOW_PROMPT
    prompt=$(wait_for_window "$PROMPT") || die "Show Prompt showed no prompt"
    view=$(wait_for_window "Operator View" 50) || die "the Operator View did not appear"
    wait_until_active "$prompt" 50 || fail "the prompt was not the active window once shown"
    # The window manager places both windows once they are mapped: until then they may stand
    # anywhere.
    wait_until 5 placed || true
    read -r px py pw ph < <(geometry "$prompt")
    [ "$px $py $pw $ph" = "$X0 $Y0 $W0 $H0" ] && ok "the prompt fills its screen" ||
        fail "the prompt stands at $px $py $pw $ph, not over its screen $first"
    read -r vx vy vw vh < <(geometry "$view")
    if [ "$vx" -ge "$X1" ] && [ $((vx + vw)) -le $((X1 + W1)) ] && [ "$vy" -ge "$Y1" ] && [ $((vy + vh)) -le $((Y1 + H1)) ]; then
        ok "the Operator View stands on the other screen"
    else
        fail "the Operator View stands at $vx $vy $vw $vh, not on the other screen $second"
    fi
    xwininfo -id "$view" | grep -q "IsViewable" && ok "the Operator View is on screen" || fail "the Operator View is not viewable"
    [ -n "${E2E_SHOTS:-}" ] && import -window root "$E2E_SHOTS/operator-view-$desktop.png"

    # click_view WHAT X Y: a click at X,Y inside the view; the keyboard is back with the prompt after.
    click_view() {
        xdotool mousemove --window "$view" "$2" "$3" click 1
        if wait_until_active "$prompt" 30; then ok "after a click on $1 the prompt has the keyboard"; else
            fail "after a click on $1 the keyboard is with $(xdotool getactivewindow getwindowname 2>/dev/null || echo nothing)"
        fi
    }
    # The run buttons along the foot of the view, the picture in its middle, the duration entry at its top.
    ROW=$((vh - 22))
    click_view "Start Scroll" 50 "$ROW"
    expect "Start Scroll started the prompt" scrolling true
    xdotool key F6
    expect "then F6 stops it" scrolling false
    click_view "Faster" 223 "$ROW"
    expect "Faster stepped the speed" speed 11
    xdotool key F12
    expect "then F12 steps it again" speed 12
    click_view "Top" 309 "$ROW"
    xdotool key ctrl+m
    expect "then Ctrl+M mirrors the prompt" mirrored true
    xdotool key ctrl+m
    expect "and Ctrl+M again takes the mirror off" mirrored false
    click_view "the picture" $((vw / 2)) $((vh / 2))
    xdotool key Next
    expect "then the clicker's Next starts the prompt" scrolling true
    xdotool key b
    expect "and its blank button stops it" scrolling false

    # The duration entry takes the keys while it is typed in; Escape gives them back.
    xdotool mousemove --window "$view" 100 46 click 1
    wait_until_active "$view" 30 || fail "a click into the duration entry did not give the Operator View the keyboard"
    xdotool type --delay 30 "b1:30"
    xdotool key F6
    expect "typing into the duration entry leaves the prompt alone" scrolling false
    xdotool key Escape
    wait_until_active "$prompt" 30 && ok "Escape in the entry gives the keyboard back" ||
        fail "after Escape in the entry the keyboard is with $(xdotool getactivewindow getwindowname 2>/dev/null || echo nothing)"
    expect "Escape in the entry does not close the prompt" shown true
    xdotool key F6
    expect "then F6 starts the prompt" scrolling true
    xdotool key F6
    expect "and stops it" scrolling false
    program_alive && ok "the program is still running" || fail "the program ended"
    stop_program
}

echo "# the prompt on the first monitor, where the main window stands"
journey first
echo "# the prompt on the second monitor"
journey second
finish_scenario
