# Journey: following a voice on a live set. Up and Down pause following at once and step the
# speed wherever the focus is in the prompt, a toolbar button included; F4 takes following up
# again. Without a microphone, following says so in its indicator and in the main window without a
# box that would take the keyboard: F6 and F4 still work. The prompt's state is read through the
# remote on the loopback address; following's state is what its indicator shows.
command -v sox >/dev/null || { echo "SKIP: sox is needed to make the recording"; exit 77; }
PROMPT="Lectavo 2.0 Main Prompt"
port=$((20000 + RANDOM % 20000))
token=0f1e2d3c4b5a69788796a5b4c3d2e1f0
configure() {   # FollowVoice True|False
    mkdir -p "$(dirname "$settings")"
    cat > "$settings" <<INI
[Prefs]
ScrollSpeed=10
FollowVoice=$1

$(remote_settings)
INI
}
# The indicator's dot, below the toolbar's last button.
DOT_X=$((SW - 79 + 7)) DOT_Y=$((592 + 8))
# Following shows green while it hears the voice and amber while the voice is silent (the
# recording here is silence); grey is paused, red cannot listen.
FOLLOWING="#00AA00 #E6A000" GREY="#808080" RED="#DC0000"
# until_dot COLOURS: the dot shows one of COLOURS within a few seconds; $dot is what it showed last.
dot_shows() {
    dot=$(pixel_colour "$DOT_X" "$DOT_Y")
    case " $1 " in *" $dot "*) return 0 ;; esac
    return 1
}
until_dot() { wait_until 5 dot_shows "$1"; }
printf 'Line %s of a script long enough to scroll, read by the presenter at a steady pace.\n' $(seq 1 200) > "$work/talk.txt"
sox -n -r 16000 -c 1 -b 16 "$work/silence.wav" trim 0 120

# With a recording for a microphone: every toolbar button in turn has the focus.
configure False
"$program" --voice-input "$work/silence.wav" "$work/talk.txt" >"$work/program.log" 2>&1 &
pid=$!
main=$(wait_for_window "Lectavo 2.0" 300) || die "the main window did not appear"
main_button "$main" $MAIN_SHOW_PROMPT
prompt=$(wait_for_window "$PROMPT") || die "Show Prompt showed no prompt"
wait_until_active "$prompt" 50 || focus_window "$prompt"
until_dot "$FOLLOWING" && ok "following listens" || die "the indicator shows $dot, not listening"
# Hiding and showing the toolbar leaves the focus on the slider; from there, Shift+Tab walks the buttons from the last (Close) to the first (Start Scroll).
buttons=(Close "Save File" "Open New" Setup "Select All" End Top Hide "Start Scroll")
key=Up
xdotool key ctrl+h ctrl+h
until_dot "$FOLLOWING" || die "the indicator did not come back with the toolbar"
for button in "${buttons[@]}"; do
    xdotool key shift+Tab
    before=$(field speed)
    xdotool key "$key"
    if until_dot "$GREY"; then ok "$key with the focus on $button pauses following"; else
        fail "$key with the focus on $button left following on (the indicator shows $dot)"
    fi
    after=$(field speed)
    [ "$after" != "$before" ] && ok "$key with the focus on $button steps the speed ($before to $after)" ||
        fail "$key with the focus on $button left the speed at $before"
    xdotool key F4
    until_dot "$FOLLOWING" || fail "F4 did not take following up again after $button (the indicator shows $dot)"
    [ "$key" = Up ] && key=Down || key=Up
done
stop_program

# No microphone: the machine under test has none, and no recording stands in for one.
configure True
"$program" "$work/talk.txt" >"$work/program.log" 2>&1 &
pid=$!
main=$(wait_for_window "Lectavo 2.0" 300) || die "the main window did not appear"
main_button "$main" $MAIN_SHOW_PROMPT
prompt=$(wait_for_window "$PROMPT") || die "Show Prompt showed no prompt"
until_dot "$RED" && ok "without a microphone the indicator is red" || fail "without a microphone the indicator shows $dot"
box=$(wait_for_window "Follow Voice" 20 || true)
[ -z "$box" ] && ok "no box takes the keyboard" || fail "a Follow Voice box came up over the prompt"
wait_until_active "$prompt" 30 && ok "the prompt has the keyboard" || fail "the prompt is not the active window"
xdotool key F6
expect "F6 starts the prompt" scrolling true
xdotool key F6
xdotool key F4
if until_dot "$(pixel_colour $((DOT_X)) $((DOT_Y + 40)))"; then ok "F4 switches following off: the indicator has gone"; else
    fail "F4 left the indicator showing $dot"
fi
xdotool key F4
until_dot "$RED" && ok "F4 again switches it on: red again" || fail "F4 again: the indicator shows $dot"
[ -n "${E2E_SHOTS:-}" ] && import -window root "$E2E_SHOTS/no-microphone-$desktop.png"
close_prompt_with_escape
program_alive && ok "the program is still running" || fail "the program ended"
stop_program
finish_scenario
