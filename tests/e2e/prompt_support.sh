# Helpers for the end-to-end scenarios of the prompt window, sourced inside a virtual display.
# The program under test is "$program"; its settings file is "$settings"; "$desktop" names the
# window manager on the display ("bare" for none).
#
# The program takes keys and clicks in the order they are sent, so one needs no pause after the one
# before it. What a journey waits for is a thing it can see: a window (menu, dialog) that is to
# take the next key, the keyboard's focus, a file's content, a state the remote reports, pixels.
# The few fixed sleeps left let time pass on purpose (something must not happen, a run goes on for
# a while) and say so.

# die: the scenario cannot go on. check_failed: one check failed; the scenario goes on so that one
# run reports every failing check, and finish_scenario exits with failure at the end.
failures=0
die() {
    echo "FAIL: $*"
    [ -n "${pid:-}" ] && ! kill -0 "$pid" 2>/dev/null &&
        echo "(the program had ended; it said: $(tail -n 5 "$work/program.log" 2>/dev/null))"
    exit 1
}
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok - $*"; }
finish_scenario() { [ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }; }

# now_ms -> the wall clock in milliseconds
now_ms() {
    local t=${EPOCHREALTIME/[.,]/}
    echo $((t / 1000))
}

# wait_until SECONDS COMMAND... -> succeeds as soon as COMMAND does, tried every tenth of a second
# until SECONDS (a whole number) have passed: a machine busy with other journeys may need most of
# them, an idle one answers at once.
wait_until() {
    local deadline=$(($(now_ms) + $1 * 1000))
    shift
    until "$@"; do
        [ "$(now_ms)" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# has_keyboard WINDOW -> succeeds while WINDOW has the X input focus, where xdotool's keys go
has_keyboard() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

# wait_for_window TITLE [TRIES] -> window id of a visible window with exactly that title
# (TRIES tenths of a second; 100 unless said)
found_window() {   # TITLE -> succeeds once such a window is there; $found is its id
    found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
    [ -n "$found" ]
}
wait_for_window() {
    local found=""
    wait_until $(((${2:-100} + 9) / 10)) found_window "$1" && echo "$found"
}

# wait_for_dialog TITLE -> the dialog's id, once it has the keyboard: a slow build maps a dialog
# well before it takes the keyboard, and a key sent earlier would reach the window below it.
wait_for_dialog() {
    local dialog
    dialog=$(wait_for_window "$1") || return 1
    wait_until 5 has_keyboard "$dialog" || true
    echo "$dialog"
}

# window_count TITLE -> how many visible windows have exactly that title now
window_count() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l; }

# wait_until_gone TITLE -> succeeds once no visible window has that title
no_window() { [ "$(window_count "$1")" -eq 0 ]; }
wait_until_gone() { wait_until 5 no_window "$1"; }

# menus_shown -> how many menus of the program are on screen: a menu bar's menu, its submenus.
# A menu is a window of the program's own name that the window manager does not manage (and not a
# tool tip); its window type alone does not tell, as a menu made anew is typed a normal window.
menus_shown() {
    local id n=0
    for id in $(xdotool search --all --onlyvisible --pid "$pid" --class lectavo 2>/dev/null); do
        [ "$(xdotool getwindowname "$id" 2>/dev/null)" = Lectavo ] &&
            xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' &&
            ! xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q TOOLTIP && n=$((n + 1))
    done
    echo "$n"
}
menus_are() { [ "$(menus_shown)" -eq "$1" ]; }

# open_menu KEY [DEPTH]: KEY (an access key such as alt+f, or a submenu's key in an open menu)
# opens a menu; returns once DEPTH menus (1 unless a submenu) are on screen. A key pressed before
# the menu is there would go to the window beneath it.
open_menu() {
    xdotool key "$1"
    wait_until 10 menus_are "${2:-1}" || die "$1 opened no menu ($(menus_shown) of the program's menus are on screen)"
}

# choose_in_menu KEY...: KEYS in the open menu; the last chooses an entry, and the menus close.
choose_in_menu() {
    xdotool key "$@"
    wait_until 10 menus_are 0 || die "$* chose nothing: $(menus_shown) menus are still on screen"
}

geometry() { xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'; }

# focus_window WINDOW: activates WINDOW as a click on it would and returns once it has the keyboard
# (or says that it did not get it): a key sent earlier would go to the window that had it.
focus_window() {
    timeout 5 xdotool windowactivate --sync "$1" 2>/dev/null || timeout 5 xdotool windowfocus --sync "$1" 2>/dev/null || true
    wait_until 5 has_keyboard "$1" || echo "note: window $1 did not get the keyboard (it is with $(xdotool getwindowfocus 2>/dev/null))"
}

# The main window's buttons stand in one column at x 560 of its client area, 226 pixels tall.
main_button() {   # main-window-id top-of-button
    local x y w h
    read -r x y w h < <(geometry "$1")
    xdotool mousemove --window "$1" $((560 + 40)) $((h - 226 + $2 + 12)) click 1
}
MAIN_OPEN=0 MAIN_SHOW_PROMPT=32 MAIN_NEW=64 MAIN_SAVE=96 MAIN_DEMO=128 MAIN_SETUP=160 MAIN_EXIT=192
# main_button_enabled TOP -> succeeds while that button of the main window ($main) is enabled: its
# caption is drawn in black, where a disabled button's is grey.
main_button_enabled() {
    local x y w h
    read -r x y w h < <(geometry "$main")
    import -window root -crop "80x24+$((x + 560))+$((y + h - 226 + $1))" "$work/button.png" 2>/dev/null
    [ "$(convert "$work/button.png" -colorspace gray -threshold 25% -format '%[fx:mean]' info: 2>/dev/null)" != 1 ]
}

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
    wait_until 5 test -s "$1" || die "nothing was saved at $1"
}

# remote_settings: the settings section that turns the remote on at $port with $token, on the
# loopback address only, for a journey's settings file.
remote_settings() { printf '[Remote]\nEnabled=True\nPort=%s\nNetwork=False\nToken=%s\n' "$port" "$token"; }

# The prompt's state through the remote on the loopback address, for journeys that start the
# program with the remote on ($port and $token set by the journey).
state() { curl -s -H "Authorization: Bearer $token" "http://127.0.0.1:$port/api/state"; }
field() { state | sed -n "s/.*\"$1\":\([^,}]*\).*/\1/p"; }
# expect WHAT FIELD VALUE -> ok once the state's FIELD reads VALUE, waiting a little for the input
# to take effect; fails with what it reads otherwise.
field_is() { [ "$(field "$1")" = "$2" ]; }
expect() {
    if wait_until 5 field_is "$2" "$3"; then ok "$1"; else fail "$1: $2 is $(field "$2"), not $3"; fi
}

# wait_for_file_holding PATH TEXT -> succeeds once PATH holds TEXT: a save is written after its
# dialog closes, later still on a busy machine.
file_holds() { grep -q -- "$2" "$1" 2>/dev/null; }
wait_for_file_holding() { wait_until 10 file_holds "$1" "$2"; }

# wait_for_lines FILE LINES SECONDS -> succeeds once FILE has at least LINES lines (a log that grows)
has_lines() { [ -s "$1" ] && [ "$(wc -l < "$1")" -ge "$2" ]; }
wait_for_lines() { wait_until "$3" has_lines "$1" "$2"; }

# program_alive -> succeeds while the program under test runs
program_alive() { kill -0 "$pid" 2>/dev/null; }
program_ended() { ! program_alive; }
# survives WHAT: the program still runs a moment after WHAT. A crash shows within that moment;
# there is nothing else to wait for, so the moment is let pass.
survives() {
    sleep 0.5
    program_alive || die "$1 ended the program"
}

# offer_selection SELECTION FILE [TYPE]: another program (xclip) holds the X selection (primary or
# clipboard) with FILE's content, as TYPE; returns once it answers for it. Whatever offered a
# selection before goes first. It offers until stop_offering, or until the display closes.
selection_offered() { xclip -o -selection "$1" -t TARGETS >/dev/null 2>&1; }
offer_selection() {
    stop_offering
    xclip -quiet -selection "$1" ${3:+-t "$3"} <"$2" >/dev/null 2>&1 &
    offer_pid=$!
    wait_until 10 selection_offered "$1" || die "xclip did not take the $1 selection"
}
stop_offering() {
    [ -n "${offer_pid:-}" ] || return 0
    kill "$offer_pid" 2>/dev/null || true
    wait "$offer_pid" 2>/dev/null || true
    offer_pid=
}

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
    wm_started_or_ended() { wm_running || ! kill -0 "$wm_pid" 2>/dev/null; }
    wait_until 10 wm_started_or_ended || true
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
# colour_is X Y COLOUR, colour_is_not X Y COLOUR: what the screen shows at X,Y now
colour_is() { [ "$(pixel_colour "$1" "$2")" = "$3" ]; }
colour_is_not() { ! colour_is "$@"; }

# region_print X Y W H -> a fingerprint of what that part of the screen shows now
region_print() { import -window root -crop "${3}x$4+$1+$2" -depth 8 rgb:- 2>/dev/null | md5sum; }
# region_still X Y W H -> succeeds when two looks at that part of the screen, a fifth of a second
# apart, see the same: what was drawing there has finished.
region_still() {
    local before
    before=$(region_print "$@")
    sleep 0.2
    [ "$(region_print "$@")" = "$before" ]
}

# net_state WINDOW -> the window's _NET_WM_STATE as xprop prints it
net_state() { xprop -id "$1" _NET_WM_STATE 2>/dev/null; }

# active_window -> the window the window manager names active (decimal id), empty if none
active_window() {
    xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | grep -o '0x[0-9a-f]*' | head -n 1 | xargs -r printf '%d\n'
}

# wait_until_active WINDOW [TRIES] -> succeeds once the window manager names WINDOW active
is_active() { [ "$(active_window)" = "$1" ]; }
wait_until_active() { wait_until $(((${2:-30} + 9) / 10)) is_active "$1"; }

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
    open_menu alt+f
    choose_in_menu o
    answer_file_dialog "Open" "$1"
    focus_window "$main"
    open_menu alt+p
    choose_in_menu p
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
