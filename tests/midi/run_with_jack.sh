#!/usr/bin/env bash
# Runs a test beside a JACK server of its own on the dummy driver (no sound hardware needed), so
# that RtMidi can open virtual MIDI ports there. Without jackd the test runs alone and says what it
# could not check.
set -u
test=$1
shift
if ! command -v jackd >/dev/null; then
    exec "$test" "$@"
fi
server=lectavo-test-$$
jackd --no-realtime -n "$server" -d dummy -r 48000 -p 256 >/dev/null 2>&1 &
jack=$!
trap 'kill "$jack" 2>/dev/null; wait "$jack" 2>/dev/null' EXIT
JACK_DEFAULT_SERVER=$server jack_wait -w -t 10 >/dev/null 2>&1 || echo "the JACK server did not start"
JACK_DEFAULT_SERVER=$server "$test" "$@"
