# Journey: a presenter rehearses with a recording in place of the microphone. The prompt follows
# the synthetic voice line by line, and the follow log shows where the text and the voice were.
for tool in espeak-ng sox soxi; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is needed to make the reading"; exit 77; }
done
lines=(
    "Good evening and welcome to the harbour city news."
    "Tonight the mayor announced a plan worth forty million dollars for the old railway station."
    "The station will become a public market with room for two hundred traders."
    "Engineers expect the work to begin next spring and to finish in 2028."
    "In sport, the city rowing club won the river race for the third year running."
    "That is all from us tonight. Thank you for watching, and good night."
)
# Three empty lines first, as presenters leave them, so that the first line can stand at the
# reading height.
lead=3
{ printf '\n%.0s' $(seq 1 $lead); printf '%s\n' "${lines[@]}"; } > "$work/news.txt"
# Each line read on its own, then joined with a second of silence between lines, at 16 kHz mono:
# the start of every line is known.
starts=()
at=1.0
sox -n -r 16000 -c 1 -b 16 "$work/part-lead.wav" trim 0 1.0
parts=("$work/part-lead.wav")
for i in "${!lines[@]}"; do
    espeak-ng -v en-us -s 160 -w "$work/raw-$i.wav" "${lines[$i]}"
    sox "$work/raw-$i.wav" -r 16000 -c 1 -b 16 "$work/part-$i.wav" pad 0 1.0
    starts+=("$at")
    at=$(awk -v a="$at" -v b="$(soxi -D "$work/part-$i.wav")" 'BEGIN { print a + b }')
    parts+=("$work/part-$i.wav")
done
sox "${parts[@]}" "$work/reading.wav" pad 0 1.5
length=$(soxi -D "$work/reading.wav")

"$program" --voice-input "$work/reading.wav" --follow-log "$work/follow.log" "$work/news.txt" >"$work/program.log" 2>&1 &
pid=$!
main=$(wait_for_window "Lectavo 2.0") || die "the main window did not appear"
main_button "$main" $MAIN_SHOW_PROMPT
prompt=$(wait_for_window "Lectavo 2.0 Main Prompt") || die "Show Prompt did not show the prompt"
focus_window "$prompt"
# The reading plays as a microphone would, one log line a tenth of a second: a picture halfway,
# then on until its end is in the log.
log_seconds=$((${length%.*} + 30))
wait_for_lines "$work/follow.log" "$(awk -v l="$length" 'BEGIN { printf "%d", l * 5 }')" "$log_seconds" ||
    die "the follow log stopped at $(wc -l < "$work/follow.log" 2>/dev/null) lines halfway"
import -window root "$work/following.png" 2>/dev/null && [ -n "${E2E_SHOTS:-}" ] && cp "$work/following.png" "$E2E_SHOTS/following.png"
wait_for_lines "$work/follow.log" "$(awk -v l="$length" 'BEGIN { printf "%d", l * 10 - 5 }')" "$log_seconds" ||
    die "the follow log stopped at $(wc -l < "$work/follow.log" 2>/dev/null) lines"
close_prompt_with_escape
stop_program

[ -s "$work/follow.log" ] || die "no follow log was written"
# Every line: seconds, paragraph at the reading height, paragraph of the voice, tab-separated.
awk -F'\t' 'NF != 3 || $1 !~ /^[0-9]+\.[0-9]$/ || $2 !~ /^[0-9]+$/ || $3 !~ /^[0-9]+$/ { bad = 1 } END { exit bad }' "$work/follow.log" &&
    ok "the follow log has one tab-separated line of three numbers per entry" || fail "malformed follow log: $(head -3 "$work/follow.log")"
entries=$(wc -l < "$work/follow.log")
expected=$(awk -v l="$length" 'BEGIN { printf "%d", l * 10 }')
[ "$entries" -ge $((expected * 8 / 10)) ] && ok "$entries log lines for ${length%.*} s of input" ||
    fail "$entries log lines for ${length} s of input, expected about $expected"
last=$((lead + ${#lines[@]} - 1))
tail -1 "$work/follow.log" | awk -F'\t' -v last=$last '$2 == last && $3 == last { found = 1 } END { exit !found }' &&
    ok "the voice and the text ended on the last paragraph" || fail "the log ends at $(tail -1 "$work/follow.log")"
# The paragraph at the reading height against the line being spoken (a line lasts from its start
# to the next one's): most of the time within one paragraph.
starts_list="${starts[*]}"
share=$(awk -F'\t' -v starts="$starts_list" -v lead=$lead '
    BEGIN { n = split(starts, s, " ") }
    { spoken = lead; for (i = 1; i <= n; i++) if ($1 + 0 >= s[i]) spoken = lead + i - 1
      d = $2 - spoken; if (d < 0) d = -d; total++; if (d <= 1) near++ }
    END { printf "%d", 100 * near / total }' "$work/follow.log")
[ "$share" -ge 85 ] && ok "the text was within a paragraph of the voice $share % of the time" ||
    fail "the text was within a paragraph of the voice only $share % of the time"
awk -F'\t' 'NR > 1 && $2 < previous { back = 1 } { previous = $2 } END { exit back }' "$work/follow.log" &&
    ok "the text never went back" || fail "the text went back during a plain reading"
finish_scenario
