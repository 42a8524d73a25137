# Journey: an operator whose desk wants F6 for something else moves Forward to F1 in the Controls
# dialog by pressing F1. F1 then starts and stops the prompt and F6 does nothing, after a restart
# too; Defaults gives back the prompt's own keys. The prompt's state is read through the remote on
# the loopback address.
# Ports free now (a random one may be taken by another program on a busy machine).
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
port=$(free_port)
token=0f1e2d3c4b5a69788796a5b4c3d2e1f0
# stays what field value: the field keeps its value for a while (a key that must do nothing: there
# is no moment to wait for, only time to let pass)
stays() {
    for _ in $(seq 1 10); do
        [ "$(field "$2")" = "$3" ] || { fail "$1: $2 became $(field "$2")"; return 1; }
        sleep 0.1
    done
    ok "$1"
}
mkdir -p "$(dirname "$settings")"
cat > "$settings" <<INI
[Prefs]
ScrollSpeed=10

$(remote_settings)
INI

open_controls() {
    main=$(wait_for_window "Lectavo 2.0") || die "the main window is not there"
    focus_window "$main"
    open_menu alt+p
    choose_in_menu n
    controls=$(wait_for_dialog "Controls") || die "Prompt > Controls did not open the dialog"
    wait_until_active "$controls" 50 || fail "the Controls dialog is not the active window"
}
close_controls() {
    xdotool key Escape
    wait_until_gone "Controls" || die "the Controls dialog did not close"
}
show_demo() {
    main_button "$main" $MAIN_DEMO
    prompt=$(wait_for_window "Lectavo 2.0 Main Prompt") || die "the demonstration did not show the prompt"
    focus_window "$prompt"
    expect "the prompt is up" shown true
}
keys_moved() {   # label
    xdotool key F6
    stays "$1: F6 does nothing" scrolling false
    xdotool key F1
    expect "$1: F1 starts forward" scrolling true
    xdotool key F1
    expect "$1: F1 stops" scrolling false
}

start_program
open_controls
# The table has the keyboard: typing the input's name selects its row.
xdotool type --delay 30 "Key/F6"
xdotool key alt+h
capture=$(wait_for_dialog "Bind") || die "Change did not ask for the input"
xdotool key F1
wait_until_gone "Bind" || die "the capture did not take F1"
wait_until_active "$controls" 50 && ok "the Controls dialog has the keyboard back" ||
    fail "the Controls dialog is not active after the capture (active: $(active_window))"
close_controls
show_demo
keys_moved "rebound"
close_prompt_with_escape
stop_program
grep -q '^Key\\F1=forward' "$settings" && grep -q '^Key\\F6=none' "$settings" &&
    ok "stored as two entries of [Bindings]" || fail "the store holds: $(sed -n '/Bindings/,/^$/p' "$settings")"

start_program
show_demo
keys_moved "after a restart"
close_prompt_with_escape
open_controls
# A dialog just mapped may not take its first key yet: Defaults again until the store shows it
# (pressing it twice does no harm).
bindings_forgotten() { ! grep -q '^\[Bindings\]' "$settings"; }
for _ in 1 2 3; do
    xdotool key alt+d
    wait_until 2 bindings_forgotten && break
done
close_controls
grep -q '^\[Bindings\]' "$settings" && fail "Defaults left [Bindings] in the store" || ok "Defaults forget every change"
show_demo
xdotool key F1
stays "defaults: F1 does nothing" scrolling false
xdotool key F6
expect "defaults: F6 starts forward" scrolling true
stop_program
finish_scenario
