# Journey: a presenter alone with a clicker. With "Clicker" on, Next, Previous, the show button
# (F5, Shift+F5, Escape) and the blank button (B, period) steer the forward run and never close the
# prompt; with it off, the same keys do what the prompt's keys always did. The prompt's state is
# read through the remote on the loopback address.
port=$((20000 + RANDOM % 20000))
token=0f1e2d3c4b5a69788796a5b4c3d2e1f0
configure() {   # clicker True|False
    mkdir -p "$(dirname "$settings")"
    cat > "$settings" <<INI
[Prefs]
Clicker=$1
ScrollSpeed=10

$(remote_settings)
INI
}
show_demo() {
    start_program
    main_button "$main" $MAIN_DEMO
    prompt=$(wait_for_window "Lectavo 2.0 Main Prompt") || die "the demonstration did not show the prompt"
    focus_window "$prompt"
}

configure True
show_demo
expect "the prompt is up, stopped" scrolling false
xdotool key Next
expect "Next starts the forward run" scrolling true
expect "at the speed already set" speed 10
xdotool key Next
expect "Next again is one step faster" speed 11
xdotool key Prior
expect "Previous is one step slower" speed 10
xdotool key b
expect "B stops" scrolling false
xdotool key F5
expect "F5 starts forward" scrolling true
xdotool key Escape
expect "Escape stops" scrolling false
expect "Escape leaves the prompt open" shown true
xdotool key shift+F5
expect "Shift+F5 starts forward" scrolling true
xdotool key period
expect "period stops" scrolling false
[ "$(window_count "Lectavo 2.0 Main Prompt")" -eq 1 ] && ok "the prompt window is still on screen" ||
    fail "the prompt window went away"
stop_program

configure False
show_demo
xdotool key F8   # from the end, so that a reverse run has room
at_end() { awk -v p="$(field position)" 'BEGIN { exit !(p > 0.99) }'; }
wait_until 5 at_end && ok "off: F8 goes to the end" || fail "off: F8 left the position at $(field position)"
xdotool key F5
expect "off: F5 starts in reverse" speed -1
expect "off: and scrolls" scrolling true
xdotool key b
expect "off: B does not stop" scrolling true
xdotool key Escape
wait_until_gone "Lectavo 2.0 Main Prompt" && ok "off: Escape closes the prompt" || fail "off: Escape left the prompt open"
stop_program
finish_scenario
