#!/bin/bash
# Runs the program with the Orca screen reader on a private display and prints what Orca spoke:
#   scripts/orca-check.sh KEYS [LANGUAGE] [BINARY]
# KEYS is a file of lines: a key for xdotool ("Tab", "alt+Down", "space") or "sleep N" to wait.
# LANGUAGE ("en") sets LANGUAGE for the program. It needs
# Debian's orca, at-spi2-core, dbus, openbox, xdotool and xvfb (apt-get install orca openbox
# xdotool xvfb); nothing is spoken aloud: Orca's speech is read from its debug log.
set -u
keys=$(realpath "$1")
language=${2:-}
binary=$(realpath "${3:-$(dirname "$0")/../build/src/app/quillmere}")
work=$(mktemp -d)
log=$work/orca.log
trap 'rm -rf "$work"' EXIT
# The program's settings, Orca's and the session's folders: a fresh user.
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" dbus-run-session -- bash -c '
  # Orca reads a window only once a window manager has made it the active one.
  openbox > /dev/null 2>&1 &
  /usr/libexec/at-spi-bus-launcher --launch-immediately > /dev/null 2>&1 &
  sleep 1
  orca --debug-file="$0" -u "$HOME/orca" > /dev/null 2>&1 &
  orca=$!
  sleep 4
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LANGUAGE="$2" "$3" > /dev/null 2>&1 &
  program=$!
  sleep 4
  xdotool windowactivate --sync "$(xdotool search --name Quillmere | head -1)" 2> /dev/null
  sleep 1
  while IFS= read -r line; do
    case "$line" in
      sleep*) $line ;;
      *) xdotool key --delay 150 $line; sleep 1.2 ;;
    esac
  done < "$1"
  sleep 3
  kill "$program"; sleep 1; kill "$orca"
' "$log" "$keys" "$language" "$binary" > /dev/null 2>&1

# What was spoken, and the keys between, in order.
grep -a "SPEECH OUTPUT\|event_string=" "$log" | grep -av "RELEASED" |
  sed "s/{.*//; s/^.*SPEECH OUTPUT: /  /; s/^ *event_string=/key /" | uniq
