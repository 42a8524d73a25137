# Journey: a presenter rehearses with a person's reading in place of the microphone: the LibriVox
# reading in PocketSphinx's test data (Debian's pocketsphinx-testdata), five utterances of Sense
# and Sensibility with exact transcripts. The prompt follows the human voice line by line.
data=/usr/share/pocketsphinx/test/data/librivox
[ -r "$data/transcription" ] || { echo "SKIP: pocketsphinx-testdata is needed for the reading"; exit 77; }
for tool in sox soxi; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is needed to join the reading"; exit 77; }
done
# Each transcript line is "<s> words </s> (utterance)": the words are the script's line.
mapfile -t lines < <(sed -e 's/^<s> \(.*\) <\/s> (.*)$/\1/' "$data/transcription")
mapfile -t utterances < <(sed -e 's/^.*(\(.*\))$/\1/' "$data/transcription")
[ ${#lines[@]} -ge 5 ] || die "the test data holds ${#lines[@]} utterances"
lead=3
{ printf '\n%.0s' $(seq 1 $lead); printf '%s\n' "${lines[@]}"; } > "$work/austen.txt"
# The utterances joined with a second of silence between them: the start of every line is known.
starts=()
at=1.0
sox -n -r 16000 -c 1 -b 16 "$work/part-lead.wav" trim 0 1.0
parts=("$work/part-lead.wav")
for i in "${!utterances[@]}"; do
    sox "$data/${utterances[$i]}.wav" -r 16000 -c 1 -b 16 "$work/part-$i.wav" pad 0 1.0
    starts+=("$at")
    at=$(awk -v a="$at" -v b="$(soxi -D "$work/part-$i.wav")" 'BEGIN { print a + b }')
    parts+=("$work/part-$i.wav")
done
sox "${parts[@]}" "$work/reading.wav" pad 0 2.0
length=$(soxi -D "$work/reading.wav")

"$program" --voice-input "$work/reading.wav" --follow-log "$work/follow.log" "$work/austen.txt" >"$work/program.log" 2>&1 &
pid=$!
main=$(wait_for_window "Lectavo 2.0") || die "the main window did not appear"
main_button "$main" $MAIN_SHOW_PROMPT
prompt=$(wait_for_window "Lectavo 2.0 Main Prompt") || die "Show Prompt did not show the prompt"
focus_window "$prompt"
# The reading plays as a microphone would: until its end is in the log.
entries_for_length=$(awk -v l="$length" 'BEGIN { printf "%d", l * 10 - 5 }')
wait_for_lines "$work/follow.log" "$entries_for_length" $((${length%.*} + 30)) ||
    die "the follow log stopped at $(wc -l < "$work/follow.log" 2>/dev/null) lines"
import -window root "$work/following-person.png" 2>/dev/null && [ -n "${E2E_SHOTS:-}" ] && cp "$work/following-person.png" "$E2E_SHOTS/following-person.png"
close_prompt_with_escape
stop_program

last=$((lead + ${#lines[@]} - 1))
tail -1 "$work/follow.log" | awk -F'\t' -v last=$last '$2 == last && $3 == last { found = 1 } END { exit !found }' &&
    ok "the voice and the text ended on the last paragraph" || fail "the log ends at $(tail -1 "$work/follow.log")"
# The paragraph at the reading height against the line being spoken.
starts_list="${starts[*]}"
share=$(awk -F'\t' -v starts="$starts_list" -v lead=$lead '
    BEGIN { n = split(starts, s, " ") }
    { spoken = lead; for (i = 1; i <= n; i++) if ($1 + 0 >= s[i]) spoken = lead + i - 1
      d = $2 - spoken; if (d < 0) d = -d; total++; if (d <= 1) near++ }
    END { printf "%d", 100 * near / total }' "$work/follow.log")
[ "$share" -ge 90 ] && ok "the text was within a paragraph of the person's voice $share % of the time" ||
    fail "the text was within a paragraph of the person's voice only $share % of the time"
# Each line reached by the text while it is read, not only once the reader has gone on.
reached=$(awk -F'\t' -v starts="$starts_list" -v lead=$lead '
    BEGIN { n = split(starts, s, " ") }
    { for (i = 1; i <= n; i++) if ($2 == lead + i - 1 && (i == n || $1 + 0 < s[i + 1])) seen[i] = 1 }
    END { c = 0; for (i in seen) c++; print c }' "$work/follow.log")
[ "$reached" -eq ${#lines[@]} ] && ok "every line of the reading stood at the reading height while it was read" ||
    fail "only $reached of ${#lines[@]} lines stood at the reading height while they were read"
awk -F'\t' 'NR > 1 && $2 < previous { back = 1 } { previous = $2 } END { exit back }' "$work/follow.log" &&
    ok "the text never went back" || fail "the text went back during a plain reading"
finish_scenario
