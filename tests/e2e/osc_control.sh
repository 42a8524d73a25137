# Journey: a lighting desk steers the prompt over OSC on this computer. liblo's own oscsend and
# oscdump stand for the desk: its messages act in the order sent, the state comes back to it once
# subscribed, and messages of the wrong type or out of range change nothing. The prompt's state is
# also read through the remote on the loopback address.
for tool in oscsend oscdump curl; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool (liblo-tools, curl) is needed for the OSC journey"; exit 77; }
done
# Ports free now (a random one may be taken by another program on a busy machine).
free_port() {   # [udp]
    local kind=STREAM
    [ "${1:-}" = udp ] && kind=DGRAM
    python3 -c "import socket; s = socket.socket(type=socket.SOCK_$kind); s.bind(('127.0.0.1', 0)); print(s.getsockname()[1])"
}
port=$(free_port)
osc_port=$(free_port udp)
dump_port=$(free_port udp)
token=0f1e2d3c4b5a69788796a5b4c3d2e1f0
heard() {   # what "address type value": the desk's dump shows that message
    if wait_until 3 grep -q " $2\$" "$work/dump.txt"; then ok "$1"; else
        fail "$1: the desk heard $(tail -n 5 "$work/dump.txt" | tr '\n' ';')"
    fi
}
dump_listens() { ss -uln 2>/dev/null | grep -q ":$dump_port "; }
send() { oscsend 127.0.0.1 "$osc_port" "$@"; }
mkdir -p "$(dirname "$settings")"
cat > "$settings" <<INI
[Prefs]
ScrollSpeed=10

$(remote_settings)

[OSC]
Enabled=True
Port=$osc_port
INI

start_program
main_button "$main" $MAIN_DEMO
prompt=$(wait_for_window "Lectavo 2.0 Main Prompt") || die "the demonstration did not show the prompt"
expect "the prompt is up, stopped" scrolling false

oscdump -L "$dump_port" > "$work/dump.txt" 2>&1 &
dump=$!
# The dump answers once it listens; until then a subscription would go nowhere.
wait_until 3 dump_listens || die "oscdump does not listen on $dump_port"
send /lectavo/subscribe i "$dump_port"
heard "a subscriber gets the state at once" "/lectavo/state/speed i 10"

send /lectavo/speed i 20
send /lectavo/forward
expect "speed 20 then forward: at 20" speed 20
expect "and scrolling" scrolling true
heard "the desk hears it scroll" "/lectavo/state/scrolling i 1"
heard "and at which speed" "/lectavo/state/speed i 20"
send /lectavo/speed s twenty
send /lectavo/speed i 99
send /lectavo/speed/delta f 2.5
send /lectavo/save
send /lectavo/mirror T
expect "a good message after the bad ones acts" mirrored true
expect "wrong types and ranges left the speed" speed 20
send /lectavo/speed/delta i -5
send /lectavo/stop
expect "a step down" speed 15
expect "stop" scrolling false
heard "the desk hears it stop" "/lectavo/state/scrolling i 0"

kill "$dump" 2>/dev/null || true
stop_program
finish_scenario
