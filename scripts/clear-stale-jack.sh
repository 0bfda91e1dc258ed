#!/bin/sh
# JACK keeps a registry of its servers in /dev/shm with room for eight. A server that is killed
# (a test run stopped by a time-out, a machine that lost power) stays in it, and once eight are
# left there no server starts: "Too many servers already active". With no JACK server running at
# all nothing in it is in use, so the end-to-end tests' private servers start from a clean
# registry. A running server, the user's above all, is never touched.
for process in /proc/[0-9]*; do
  case "$(cat "$process/comm" 2>/dev/null)" in
    jackd | jackdbus)
      # A server that has exited but is not yet reaped holds nothing.
      grep -q '^State:[[:space:]]*Z' "$process/status" 2>/dev/null || exit 0
      ;;
  esac
done
rm -f /dev/shm/jack-shm-registry /dev/shm/jack-[0-9]*-[0-9]* /dev/shm/jack_sem.* \
  /dev/shm/jack_db-* /dev/shm/jack_*_[0-9]*_[0-9]* 2>/dev/null || true
