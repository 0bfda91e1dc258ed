#!/bin/sh
# With a private JACK server running and a MIDI input on it: a build with JACK lists the input,
# marked "(JACK)"; a build without JACK lists no JACK port at all, though RtMidi's own JACK
# output sees it. Usage: check_jack_listing.sh PROBE with|without
set -eu
probe=$1
expect=$2
command -v jackd > /dev/null || { echo "no jackd (Debian: jackd2)"; exit 77; }
export JACK_DEFAULT_SERVER="quillmere-listing-$$"
dir=$(mktemp -d)
jackd -n "$JACK_DEFAULT_SERVER" --no-realtime -S -d dummy -r 48000 -p 64 > "$dir/jackd.log" 2>&1 &
server=$!
dump=""
cleanup() {
  [ -z "$dump" ] || kill "$dump" 2> /dev/null || true
  kill "$server" 2> /dev/null || true
  wait 2> /dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
jack_wait -w -t 10 > /dev/null 2>&1 || fail "the JACK server did not start"
jack_midi_dump > /dev/null 2>&1 &
dump=$!
port=""
for _ in $(seq 50); do
  port=$(jack_lsp 2> /dev/null | grep -m 1 '^midi-monitor:input$' || true)
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || fail "no MIDI input on the server"
"$probe" --rtmidi-jack | grep -qxF "$port" || fail "RtMidi's JACK output does not see $port"
listed=$("$probe")
if [ "$expect" = with ]; then
  echo "$listed" | grep -qxF "$port (JACK)" || fail "$port is not listed: $listed"
else
  if echo "$listed" | grep -q '(JACK)'; then
    fail "a build without JACK lists: $listed"
  fi
fi
echo "JACK ports listed as expected ($expect JACK)"
