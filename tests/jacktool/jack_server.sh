#!/bin/sh
# Runs the tests' private JACK server in the foreground, replacing this shell, so that the
# caller's signals reach the server itself. Usage: jack_server.sh NAME
#   jackd (the default): jackd2 with the dummy driver, under the server name NAME;
#   QUILLMERE_TEST_SERVER=pipewire: a PipeWire daemon with its dummy driver and no session
#     manager (pipewire-test.conf), in the runtime folder $XDG_RUNTIME_DIR, which must be the
#     caller's own and hold no server yet. Its JACK clients use PipeWire's libjack (from
#     pipewire-jack, through LD_LIBRARY_PATH) and find the server by that folder alone.
# QUILLMERE_TEST_PERIOD: jackd's period in frames, 64 unless told (the benchmark's exit figures
# also on a longer one). A server the user runs is never touched: it has another name or another
# folder.
set -eu
name=$1
case "${QUILLMERE_TEST_SERVER:-jackd}" in
  jackd)
    exec jackd -n "$name" --no-realtime -S -d dummy -r 48000 -p "${QUILLMERE_TEST_PERIOD:-64}"
    ;;
  pipewire)
    if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ -e "$XDG_RUNTIME_DIR/pipewire-0" ]; then
      echo "jack_server.sh: XDG_RUNTIME_DIR must be a folder of the test's own" >&2
      exit 1
    fi
    export PIPEWIRE_RUNTIME_DIR="$XDG_RUNTIME_DIR"
    unset PIPEWIRE_REMOTE PIPEWIRE_CORE
    exec pipewire -c "$(cd "$(dirname "$0")" && pwd)/pipewire-test.conf"
    ;;
  *)
    echo "jack_server.sh: QUILLMERE_TEST_SERVER is jackd or pipewire" >&2
    exit 1
    ;;
esac
