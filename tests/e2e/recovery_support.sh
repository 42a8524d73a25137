# Helpers of the recovery journeys, sourced by the scenarios after prompt_support.sh.
recovery="$HOME/.local/share/Lectavo/recovery"
copies() { find "$recovery" -maxdepth 1 -name 'unsaved-*.rtf' -type f 2>/dev/null | sort; }
copy_count() { copies | wc -l; }
# copy_holding WORDS -> succeeds when some recovery copy holds WORDS (with no copy at all, xargs
# alone would succeed: what grep names is what counts)
copy_holding() { copies | xargs -r grep -l -- "$1" 2>/dev/null | grep -q .; }

# A formatted script: two fonts, a bold word, a red italic word.
cat > "$work/talk.rtf" <<'RTF'
{\rtf1\ansi\deff0{\fonttbl{\f0\froman Times New Roman;}{\f1\fswiss Liberation Sans;}}{\colortbl;\red255\green0\blue0;}
\f0\fs96 Good evening and \b welcome\b0 .\par
\f1\fs72 The \i\cf1 news\cf0\i0  tonight.\par
}
RTF

exit_program() {
    focus_window "$main"
    open_menu alt+f
    choose_in_menu x
    wait_until 5 program_ended || die "File > Exit did not end the program"
}

# type_at_end WORDS: a click into the prompt's script, then WORDS typed at its end.
type_at_end() {
    read -r px py _ _ < <(geometry "$prompt")
    xdotool mousemove $((px + 300)) $((py + 40)) click 1
    xdotool key ctrl+End
    xdotool type --delay 10 "$1"
}

# recover_newest: File > Recover Unsaved Script, its newest copy; the prompt shows it.
recover_newest() {
    main=$(wait_for_window "Lectavo 2.0") || die "the main window did not come back"
    focus_window "$main"
    open_menu alt+f
    open_menu r 2
    choose_in_menu Return
    prompt=$(wait_for_window "Lectavo 2.0 Main Prompt") || die "recovering showed no prompt"
    focus_window "$prompt"
}
