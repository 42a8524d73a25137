#!/usr/bin/env bash
# Runs a test beside a JACK server of its own on the dummy driver (no sound hardware needed), so
# that RtMidi can open virtual MIDI ports there. The server runs in real-time mode where the
# machine allows it (fewer missed cycles on a busy machine), else without. Without jackd the test
# runs alone and says what it could not check.
set -u
test=$1
shift
if ! command -v jackd >/dev/null; then
    exec "$test" "$@"
fi
server=lectavo-test-$$
jack=""
trap '[ -n "$jack" ] && { kill "$jack" 2>/dev/null; wait "$jack" 2>/dev/null; }' EXIT
for mode in "" --no-realtime; do
    # shellcheck disable=SC2086 # an empty mode is no argument
    jackd $mode -n "$server" -d dummy -r 48000 -p 256 >/dev/null 2>&1 &
    jack=$!
    JACK_DEFAULT_SERVER=$server jack_wait -w -t 5 >/dev/null 2>&1 && break
    kill "$jack" 2>/dev/null
    wait "$jack" 2>/dev/null
    jack=""
done
[ -n "$jack" ] || echo "the JACK server did not start"
JACK_DEFAULT_SERVER=$server "$test" "$@"
