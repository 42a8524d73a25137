# Journey: a show's running order. A text script with "#" lines opens with them as markers; in
# the prompt F3 and Shift+F3 go to the next and previous story, a story's number typed then Enter
# goes to it, and the remote (curl on the loopback address) goes to one by name, while stopped and
# while scrolling: the run goes on at the same speed with the story's first paragraph at the
# reading height. F2 and Shift+F2 set and remove a marker there.
port=$((20000 + RANDOM % 20000))
token=4b5a69788796a5b4c3d2e1f00f1e2d3c
# query PYTHON-EXPRESSION -> its value over the state object `s` (None prints as null)
query() {
    state | python3 -c 'import json,sys
try: s = json.load(sys.stdin)
except Exception: print("no-state"); sys.exit()
v = eval(sys.argv[1])
print("null" if v is None else json.dumps(v))' "$1"
}
query_is() { got=$(query "$1"); [ "$got" = "$2" ]; }
expect() {   # what expression value: waits a little for the input to take effect
    local got=""
    if wait_until 8 query_is "$2" "$3"; then ok "$1"; else fail "$1: $2 is $got, not $3"; fi
}
post() { curl -s -X POST -H "Authorization: Bearer $token" -d "$2" "http://127.0.0.1:$port/api/$1"; }

mkdir -p "$(dirname "$settings")"
cat > "$settings" <<INI
[Prefs]
ScrollSpeed=4

$(remote_settings)
INI
script=$work/running-order.txt
for line in $(seq 1 8); do echo "Welcome line $line, read before the first story begins."; done > "$script"
for story in 1 2 3 4 5 6; do
    echo "# Story$story"
    for line in $(seq 1 12); do echo "Story $story, line $line: words for the presenter to read aloud at an even pace."; done
done >> "$script"

"$program" "$script" >"$work/program.log" 2>&1 &
pid=$!
main=$(wait_for_window "Lectavo 2.0" 300) || die "the main window did not appear: $(tail -n 5 "$work/program.log")"
expect "the script opens with its six markers" "len(s['markers'])" 6
expect "named by the rest of their lines" "s['markers'][1]['name']" '"Story2"'
focus_window "$main"
main_button "$main" $MAIN_SHOW_PROMPT
prompt=$(wait_for_window "Lectavo 2.0 Main Prompt") || die "Show Prompt did not show the prompt"
focus_window "$prompt"
expect "the prompt is up, stopped, above the first story" "[s['shown'], s['scrolling'], s['marker']]" "[true, false, null]"

xdotool key F3
expect "F3 goes to the first story" "[s['marker'], s['paragraph'] == s['markers'][0]['paragraph']]" "[0, true]"
xdotool key F3
expect "F3 again: the second" "[s['marker'], s['paragraph'] == s['markers'][1]['paragraph']]" "[1, true]"
xdotool key F3 F3
expect "twice more: the fourth" "[s['marker'], s['paragraph'] == s['markers'][3]['paragraph']]" "[3, true]"
xdotool key shift+F3
expect "Shift+F3: the third" "[s['marker'], s['paragraph'] == s['markers'][2]['paragraph']]" "[2, true]"
xdotool type --delay 50 "5"
xdotool key Return
expect "5 then Enter: the fifth" "[s['marker'], s['paragraph'] == s['markers'][4]['paragraph']]" "[4, true]"
expect "still stopped" "s['scrolling']" "false"

xdotool key F7
expect "F7: back at the top" "s['position'] == 0" "true"
xdotool key F6
expect "F6 starts the run" "[s['scrolling'], s['speed']]" "[true, 4]"
xdotool key F3
expect "scrolling, F3 goes to the first story" "[s['marker'], s['paragraph'] == s['markers'][0]['paragraph']]" "[0, true]"
expect "and the run goes on at its speed" "[s['scrolling'], s['speed']]" "[true, 4]"
xdotool type --delay 50 "3"
xdotool key Return
expect "scrolling, 3 then Enter: the third" "[s['marker'], s['paragraph'] == s['markers'][2]['paragraph']]" "[2, true]"
expect "still running at its speed" "[s['scrolling'], s['speed']]" "[true, 4]"
post marker '{"name": "story6"}' >/dev/null
expect "the remote goes to Story6 by name" "[s['marker'], s['paragraph'] == s['markers'][5]['paragraph']]" "[5, true]"
expect "the run goes on at its speed" "[s['scrolling'], s['speed']]" "[true, 4]"
post previousMarker "" >/dev/null
expect "the remote's previousMarker: the fifth" "[s['marker'], s['paragraph'] == s['markers'][4]['paragraph']]" "[4, true]"
reply=$(post marker '{"name": "Sport"}')
case "$reply" in *error*) ok "a name no story has is refused: $reply" ;; *) fail "a name no story has: $reply" ;; esac
xdotool key F6
expect "F6 stops" "s['scrolling']" "false"

xdotool key F7   # the top: the reading height is on the first story's text, where no marker is
expect "F7: back at the top" "s['position'] == 0" "true"
xdotool key F2
expect "F2 sets a marker at the reading height" "len(s['markers'])" 7
xdotool key shift+F2
expect "Shift+F2 removes it" "len(s['markers'])" 6
xdotool key Escape
wait_until_gone "Lectavo 2.0 Main Prompt" && ok "Escape closes the prompt" || fail "Escape left the prompt open"
stop_program
finish_scenario
