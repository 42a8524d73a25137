# Journey: the disk under the recovery folder goes read-only, then fills up. Each time the prompt
# shows the script is not protected, and once the disk takes writes again the copy appears with
# no key pressed. The folder is a small memory file system of its own, so that root can be
# refused writes and a disk can fill without touching the machine's.
source "$here/recovery_support.sh"
[ "$(id -u)" -eq 0 ] || { echo "SKIP: a read-only and a full folder need a mount of their own (root)"; exit 77; }
mkdir -p "$recovery"
mount -t tmpfs -o size=512k,mode=0700 lectavo-recovery "$recovery" ||
    { echo "SKIP: no memory file system could be mounted"; exit 77; }
unmount_recovery() { umount "$recovery" 2>/dev/null || umount -l "$recovery" 2>/dev/null || true; }
trap 'unmount_recovery; stop_desktop' EXIT

# The mark in the toolbar column, 79 pixels from the right edge, 612 from the top.
mark_x=$((SW - 79 + 3)) mark_y=$((612 + 3))
mark_shown() { colour_is "$mark_x" "$mark_y" "#C80000"; }
mark_gone() { ! mark_shown; }

start_program

# 1. Read-only.
mount -o remount,ro "$recovery"
new_script_from_main
xdotool type --delay 10 "Typed on a read-only disk"
wait_until 8 mark_shown && ok "read-only: the prompt shows the script is not protected" ||
    fail "read-only: no mark in the toolbar column"
import -window root "$work/prompt-unprotected.png" 2>/dev/null || true
[ "$(copy_count)" -eq 0 ] || fail "a copy was written to a read-only folder"
mount -o remount,rw "$recovery"
wait_until 10 copy_holding "Typed on a read-only disk" && ok "writable again: the copy appeared with no key pressed" ||
    fail "writable again: no copy without another key"
wait_until 3 mark_gone && ok "the mark went" || fail "the mark stayed"

# 2. Full: the disk fills while the operator types.
dd if=/dev/zero of="$recovery/filler" bs=4k 2>/dev/null || true
xdotool type --delay 10 " then on a full disk"
wait_until 8 mark_shown && ok "full: the prompt shows the script is not protected" || fail "full: no mark in the toolbar column"
copy_holding "then on a full disk" && fail "a copy holds words typed while the disk was full"
# The main window says it in a line.
close_prompt_with_escape
main=$(wait_for_window "Lectavo 2.0") || die "the main window did not come back"
read -r mx my mw mh < <(geometry "$main")
line=$(pixel_colour $((mx + 14)) $((my + mh - 226 + 161 + 1)))
[ "$line" = "#FFE0E0" ] && ok "the main window shows the line that the script is not protected" ||
    fail "the main window's line is not there (colour $line)"
import -window root "$work/main-unprotected.png" 2>/dev/null || true
rm -f "$recovery/filler"
wait_until 10 copy_holding "Typed on a read-only disk then on a full disk" &&
    ok "room again: the copy holds what was typed meanwhile, with no key pressed" || fail "room again: no copy without another key"
line=$(pixel_colour $((mx + 14)) $((my + mh - 226 + 161 + 1)))
[ "$line" != "#FFE0E0" ] && ok "the line went" || fail "the line stayed"
exit_program
finish_scenario
