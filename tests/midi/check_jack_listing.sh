#!/bin/sh
# With a private JACK server running and a MIDI input on it: a build with JACK lists the input,
# marked "(JACK)"; a build without JACK lists no JACK port at all, though RtMidi's own JACK
# output sees it. Usage: check_jack_listing.sh PROBE with|without JACK_TOOL
set -eu
probe=$1
expect=$2
tool=${3:-}
[ -n "$tool" ] || { echo "no libjack to build the tests' JACK client with"; exit 77; }
server_script="$(cd "$(dirname "$0")/../jacktool" && pwd)/jack_server.sh"
if [ "${QUILLMERE_TEST_SERVER:-jackd}" = jackd ]; then
  command -v jackd > /dev/null || { echo "no jackd (Debian: jackd2)"; exit 77; }
fi
export JACK_DEFAULT_SERVER="quillmere-listing-$$"
dir=$(mktemp -d)
mkdir -m 700 "$dir/run"
export XDG_RUNTIME_DIR="$dir/run"
sh "$server_script" "$JACK_DEFAULT_SERVER" > "$dir/server.log" 2>&1 &
server=$!
input=""
cleanup() {
  [ -z "$input" ] || kill "$input" 2> /dev/null || true
  kill "$server" 2> /dev/null || true
  wait 2> /dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
"$tool" wait 10 || fail "the JACK server did not start: $(cat "$dir/server.log")"
"$tool" input qmlisting > "$dir/input.log" 2>&1 &
input=$!
port=""
for _ in $(seq 50); do
  port=$("$tool" ports 2> /dev/null | grep -m 1 '^qmlisting:in$' || true)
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
