# Journey: a device, a FIFO or a link to a device is never replaced, as a save target or as the
# settings file, and start-up never waits on one.
confirm="Confirm Save As"

kind_of() { stat -c %F "$1"; }

start_program
new_script_from_main
xdotool type --delay 10 "New words"

# 1. A device node, a FIFO and a link to a device as the save target: refused with a message, left as they were.
# The names end in .rtf: a name without one would be saved as a new "NAME.rtf" beside it.
mknod "$work/device.rtf" c 1 3 2>/dev/null || true
mkfifo "$work/fifo.rtf"
[ -e "$work/device.rtf" ] && ln -s "$work/device.rtf" "$work/device-link.rtf"
for target in device.rtf fifo.rtf device-link.rtf; do
    [ -e "$work/$target" ] || { echo "skip: no $target here"; continue; }
    before=$(kind_of "$work/$target")
    save_typing "$work/$target"
    if answer_box "Error" Return; then ok "saving onto the $target was refused with a message"; else
        fail "saving onto the $target showed no message"; answer_box "$confirm" Escape || true; fi
    [ "$(kind_of "$work/$target")" = "$before" ] && ok "the $target is still a $before" || fail "the $target became $(kind_of "$work/$target")"
done
close_prompt_with_escape
stop_program

# 2. The settings file is a FIFO, a device or a link to a device: start-up does not wait on it,
#    Ctrl+M (which stores the mirror setting) leaves it as it was.
mkdir -p "$(dirname "$settings")"
for kind in fifo device device-link; do
    [ -e "$work/$kind.rtf" ] || continue
    rm -f "$settings"
    case $kind in
        fifo) mkfifo "$settings" ;;
        device) mknod "$settings" c 1 3 ;;
        device-link) ln -s "$work/device.rtf" "$settings" ;;
    esac
    before=$(kind_of "$settings")
    start_program
    ok "start-up with a $kind as the settings file"
    main_button "$main" $MAIN_NEW
    prompt=$(wait_for_window "Lectavo 2.0 Main Prompt") || die "New did not show the prompt"
    focus_window "$prompt"
    xdotool key ctrl+m
    survives "Ctrl+M with a $kind as the settings file"
    xdotool key ctrl+m
    survives "Ctrl+M again with a $kind as the settings file"
    [ "$(kind_of "$settings")" = "$before" ] && ok "the $kind settings file is still a $before" ||
        fail "the $kind settings file became $(kind_of "$settings")"
    [ "$kind" = device-link ] && [ "$(kind_of "$work/device.rtf")" != "character special file" ] && fail "the linked device was replaced"
    stop_program
done
rm -f "$settings"
finish_scenario
