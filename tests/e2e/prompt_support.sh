# Helpers for the end-to-end scenarios of the prompt window, sourced inside a virtual display.
# The program under test is "$program"; its settings file is "$settings"; "$desktop" names the
# window manager on the display ("bare" for none).

# die: the scenario cannot go on. check_failed: one check failed; the scenario goes on so that one
# run reports every failing check, and finish_scenario exits with failure at the end.
failures=0
die() { echo "FAIL: $*"; exit 1; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok - $*"; }
finish_scenario() { [ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }; }

# wait_for_window TITLE [TRIES] -> window id of a visible window with exactly that title
wait_for_window() {
    local id="" tries=${2:-100}
    for _ in $(seq 1 "$tries"); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# wait_for_dialog TITLE -> the dialog's id, once it has the keyboard: a slow build maps a dialog
# well before it takes the keyboard, and a key sent earlier would reach the window below it.
wait_for_dialog() {
    local dialog
    dialog=$(wait_for_window "$1") || return 1
    for _ in $(seq 1 50); do
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$dialog" ] && break
        sleep 0.1
    done
    echo "$dialog"
}

# window_count TITLE -> how many visible windows have exactly that title now
window_count() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l; }

# wait_until_gone TITLE -> succeeds once no visible window has that title
wait_until_gone() {
    for _ in $(seq 1 50); do
        [ "$(window_count "$1")" -eq 0 ] && return 0
        sleep 0.1
    done
    return 1
}

geometry() { xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'; }

focus_window() { timeout 5 xdotool windowactivate --sync "$1" 2>/dev/null || timeout 5 xdotool windowfocus --sync "$1" 2>/dev/null || true; }

# The main window's buttons stand in one column at x 560 of its client area, 226 pixels tall.
main_button() {   # main-window-id top-of-button
    local x y w h
    read -r x y w h < <(geometry "$1")
    xdotool mousemove --window "$1" $((560 + 40)) $((h - 226 + $2 + 12)) click 1
}
MAIN_OPEN=0 MAIN_SHOW_PROMPT=32 MAIN_NEW=64 MAIN_SAVE=96 MAIN_DEMO=128 MAIN_SETUP=160 MAIN_EXIT=192

# close_prompt_with_escape: Escape in the prompt window, which closes it and stores its settings.
close_prompt_with_escape() {
    xdotool key Escape
    wait_until_gone "Lectavo 2.0 Main Prompt" || die "Escape did not close the prompt"
}

# stored_speed -> the ScrollSpeed the prompt wrote when it last closed
stored_speed() { sed -n 's/^ScrollSpeed=//p' "$settings"; }

start_program() {
    "$program" >"$work/program.log" 2>&1 &
    pid=$!
    # A machine busy with other work may take several seconds to show the first window.
    main=$(wait_for_window "Lectavo 2.0" 300) || {
        program_alive || echo "the program had ended; it said: $(tail -n 5 "$work/program.log")"
        die "the main window did not appear"
    }
}

stop_program() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# answer_file_dialog TITLE PATH: types PATH into the file dialog TITLE, once it shows, and accepts it.
answer_file_dialog() {
    local dialog
    dialog=$(wait_for_window "$1") || return 1
    focus_window "$dialog"
    xdotool key ctrl+a
    xdotool type --delay 20 "$2"
    xdotool key Return
    wait_until_gone "$1" || die "the $1 dialog did not close"
}

# save_script_as PATH [X Y]: Ctrl+S in the prompt window (or a click at X,Y: a Save button), then
# the file name into the Save As dialog.
save_script_as() {
    if [ $# -ge 3 ]; then xdotool mousemove "$2" "$3" click 1; else xdotool key ctrl+s; fi
    answer_file_dialog "Save As" "$1"
    for _ in $(seq 1 50); do [ -s "$1" ] && return 0; sleep 0.1; done
    die "nothing was saved at $1"
}

# The prompt's state through the remote on the loopback address, for journeys that start the
# program with the remote on ($port and $token set by the journey).
state() { curl -s -H "Authorization: Bearer $token" "http://127.0.0.1:$port/api/state"; }
field() { state | sed -n "s/.*\"$1\":\([^,}]*\).*/\1/p"; }
# expect WHAT FIELD VALUE -> ok once the state's FIELD reads VALUE, waiting a little for the input
# to take effect; fails with what it reads otherwise.
expect() {
    for _ in $(seq 1 30); do
        [ "$(field "$2")" = "$3" ] && { ok "$1"; return 0; }
        sleep 0.1
    done
    fail "$1: $2 is $(field "$2"), not $3"
}

# wait_for_file_holding PATH TEXT -> succeeds once PATH holds TEXT: a save is written after its
# dialog closes, later still on a busy machine.
wait_for_file_holding() {
    for _ in $(seq 1 100); do
        grep -q -- "$2" "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# program_alive -> succeeds while the program under test runs
program_alive() { kill -0 "$pid" 2>/dev/null; }

# The display's size in pixels: SW SH.
read -r SW SH < <(xdpyinfo 2>/dev/null | awk '/dimensions:/{split($2, d, "x"); print d[1], d[2]}')
PANEL_HEIGHT=30

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# split_into_monitors: E2E_MONITORS ("WxH+X+Y WxH+X+Y", the first the primary) cuts the virtual
# display into that many monitors, as RandR reports two screens side by side: the window manager
# and the program see two screens on one X screen.
split_into_monitors() {
    [ -n "${E2E_MONITORS:-}" ] || return 0
    command -v xrandr >/dev/null || { echo "SKIP: xrandr is needed for several monitors"; exit 77; }
    local i=0 output geometry w h x y
    local outputs=($(xrandr | awk '$2 == "connected" || $2 == "disconnected" {print $1}'))
    for geometry in $E2E_MONITORS; do
        IFS='x+' read -r w h x y <<<"$geometry"
        if [ ${#outputs[@]} -gt 1 ]; then
            # A server with outputs to spare (Xorg's dummy driver): one output per monitor.
            output=${outputs[$i]}
            xrandr --addmode "$output" "${w}x$h" >/dev/null 2>&1 || true
            xrandr --output "$output" --mode "${w}x$h" --pos "${x}x$y" >/dev/null ||
                die "xrandr could not show $output at $geometry"
        else
            # The display's own output goes with the first monitor, which makes it the primary one.
            [ $i -eq 0 ] && output=${outputs[0]:-none} || output=none
            xrandr --setmonitor "Monitor-$i" "$w/$((w / 4))x$h/$((h / 4))+$x+$y" "$output" >/dev/null ||
                die "xrandr could not make monitor $geometry"
        fi
        i=$((i + 1))
    done
    [ "$(xrandr --listmonitors | head -n 1 | awk '{print $2}')" = "$i" ] || die "the display has not $i monitors: $(xrandr --listmonitors)"
}

# start_desktop: the window manager "$desktop" and a tint2 panel along the bottom of the screen,
# when the scenario runs on a desktop; nothing on a bare display.
start_desktop() {
    split_into_monitors
    [ "$desktop" = bare ] && return 0
    case "$desktop" in
        openbox) openbox >"$work/wm.log" 2>&1 & ;;
        # Without a compositor, as on a machine without 3D acceleration: what is on screen is
        # what the windows drew.
        xfwm4) xfwm4 --compositor=off >"$work/wm.log" 2>&1 & ;;
    esac
    wm_pid=$!
    for _ in $(seq 1 100); do
        wm_running && break
        kill -0 "$wm_pid" 2>/dev/null || break
        sleep 0.1
    done
    wm_running || die "$desktop did not start: $(tail -n 5 "$work/wm.log")"
    mkdir -p "$work/tint2"
    # A panel of task buttons only, with no clock, so that its picture changes only with its tasks.
    # It stands below other windows unless E2E_PANEL_LAYER says "top" (tint2's own default
    # configuration) or "normal".
    cat > "$work/tint2/tint2rc" <<RC
panel_items = T
panel_position = bottom center horizontal
panel_size = 100% $PANEL_HEIGHT
panel_background_id = 0
panel_layer = ${E2E_PANEL_LAYER:-bottom}
taskbar_mode = single_desktop
task_text = 1
task_icon = 1
task_maximum_size = 160 $PANEL_HEIGHT
task_font_color = #000000 100
task_active_font_color = #000000 100
task_background_id = 0
task_active_background_id = 0
RC
    tint2 -c "$work/tint2/tint2rc" >"$work/tint2.log" 2>&1 &
    panel_pid=$!
    panel=$(wait_for_window "tint2" 50 || xdotool search --class tint2 2>/dev/null | head -n 1) || die "tint2 did not start"
}

stop_desktop() {
    [ "$desktop" = bare ] && return 0
    kill "${panel_pid:-}" "${wm_pid:-}" 2>/dev/null || true
}

# pixel_colour X Y -> the colour on screen at X,Y as #RRGGBB
pixel_colour() {
    import -window root "$work/screen.png" 2>/dev/null
    convert "$work/screen.png" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | tail -n 1 | grep -o '#[0-9A-F]\{6\}' | head -n 1
}

# net_state WINDOW -> the window's _NET_WM_STATE as xprop prints it
net_state() { xprop -id "$1" _NET_WM_STATE 2>/dev/null; }

# active_window -> the window the window manager names active (decimal id), empty if none
active_window() {
    xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | grep -o '0x[0-9a-f]*' | head -n 1 | xargs -r printf '%d\n'
}

# wait_until_active WINDOW [TRIES] -> succeeds once the window manager names WINDOW active
wait_until_active() {
    for _ in $(seq 1 "${2:-30}"); do
        [ "$(active_window)" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

# new_script_from_main: Ctrl+N in the main window; sets $prompt to the prompt it shows, focused.
new_script_from_main() {
    main=$(wait_for_window "Lectavo 2.0") || die "the main window did not come back"
    focus_window "$main"
    xdotool key ctrl+n
    prompt=$(wait_for_window "Lectavo 2.0 Main Prompt") || die "New did not show the prompt"
    focus_window "$prompt"
}

# open_from_main PATH: File > Open of PATH in the main window, then Prompt > Show Prompt; sets
# $prompt, focused.
open_from_main() {
    main=$(wait_for_window "Lectavo 2.0") || die "the main window did not come back"
    focus_window "$main"
    xdotool key alt+f; sleep 0.3; xdotool key o
    answer_file_dialog "Open" "$1"
    focus_window "$main"
    xdotool key alt+p; sleep 0.3; xdotool key p
    prompt=$(wait_for_window "Lectavo 2.0 Main Prompt") || die "Show Prompt did not show the prompt"
    focus_window "$prompt"
}

# save_typing PATH: Ctrl+S in the prompt and PATH typed into the Save As dialog.
save_typing() {
    focus_window "$prompt"
    xdotool key ctrl+s
    answer_file_dialog "Save As" "$1"
}
# answer_box TITLE KEY: the box TITLE shows; KEY answers it.
answer_box() {
    local box
    box=$(wait_for_window "$1" 50) || return 1
    focus_window "$box"
    xdotool key "$2"
    wait_until_gone "$1" || die "$2 did not close $1"
}
