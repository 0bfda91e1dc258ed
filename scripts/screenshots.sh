#!/bin/sh
# Remakes docs/screenshots/*.png from the real window under Xvfb: both pages, first run, in
# Japanese (multi-page.png, effect-page.png) and in English (multi-page-en.png,
# effect-page-en.png); the parts overview after a few edits in it (overview.png,
# overview-en.png); MIDI Learn's controller assignments (controllers.png, controllers-en.png);
# then the MIDI monitor beside a few edits sent to a port on a private JACK server of its own,
# and a few messages from a sender on its input with MIDI Thru on (monitor.png); Help > User
# Guide in each language (guide.png, guide-en.png). The guide's own pictures (src/guide/ja,
# src/guide/en) are copied from these. Needs a build (the test commands for the monitor's
# capture port and sender) and the packages of scripts/install-deps.sh.
set -eu
cd "$(dirname "$0")/.."
binary=${1:-build/src/app/quillmere}
out=docs/screenshots
mkdir -p "$out"
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
# The unsaved setup a shot's edits leave is kept beside its settings, never in the user's folder.
export XDG_DATA_HOME="$config/data"

# A first run's settings folder, empty, and no unsaved setup: each shot writes the few values it
# starts from.
fresh_settings() {
  rm -rf "$config/Ostrelle" "$XDG_DATA_HOME"
  mkdir -p "$config/Ostrelle"
}

# What each shot's session begins with: the program started ("$0") and its main window found
# (within 15 s: a first start on a busy machine can take several).
started='
    "$0" 2>/dev/null &
    program=$!
    window=""
    for _ in $(seq 150); do
      window=$(xdotool search --name "^Quillmere$" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
      sleep 0.1
    done'

# shoot LANGUAGE SUFFIX: a first run whose only stored choice is the language.
shoot() {
  fresh_settings
  printf '[General]\nLanguage=%s\n' "$1" >"$config/Ostrelle/Quillmere.conf"
  XDG_CONFIG_HOME="$config" xvfb-run -a -s "-screen 0 640x480x24" sh -ec "$started"'
    if [ -z "$window" ]; then
      echo "the Quillmere window did not appear" >&2
      kill "$program"
      exit 1
    fi
    sleep 1
    import -window "$window" "$1/multi-page$2.png"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    # The second tab sits right of the first, in the row under the menu bar.
    xdotool mousemove $((X + 110)) $((Y + 38)) click 1
    sleep 0.5
    import -window "$window" "$1/effect-page$2.png"
    kill "$program"
  ' "$binary" "$out" "$2"
  echo "wrote $out/multi-page$2.png and $out/effect-page$2.png"
}

shoot ja ""
shoot en "-en"

# overview LANGUAGE SUFFIX: View > All Parts, a few values typed into its cells and stepped with
# Alt+Up, Alt+Down and Alt+Home/End, then CH06 and CH07 given CH02's values by copy and paste.
overview() {
  fresh_settings
  printf '[General]\nLanguage=%s\n' "$1" >"$config/Ostrelle/Quillmere.conf"
  XDG_CONFIG_HOME="$config" xvfb-run -a -s "-screen 0 1240x480x24" sh -ec "$started"'
    sleep 1
    xdotool windowmove "$window" 0 0 windowfocus --sync "$window"
    xdotool key ctrl+shift+p
    sleep 0.5
    table=$(xdotool search --name "^(全パート一覧|All Parts)$" | head -n 1)
    xdotool windowfocus --sync "$table"
    k() { xdotool key "$@"; }
    # A number typed into the current cell.
    t() { xdotool type -- "$1"; xdotool key Return; }
    # From CH01 Tone, a row a part, the keys as the table takes them.
    k Right; t 100; k Right; t 5
    k Down Left alt+Down alt+Down Left; t 64; k Right Right; t 20; k Right; t 8; k Right; t 5
    k Down Home; t 8; k Right; t 90; k Right alt+Home Right; t 0
    k Down Right Right Right; t -12; k Right; t 12
    k Down Home; t 111; k Right; t 70; k Right; t 25; k Right alt+End
    # CH02 copied to CH06 and CH07.
    k Home Up Up Up ctrl+shift+c Down Down Down Down shift+Down ctrl+shift+v Down Down Right
    sleep 0.5
    import -window "$table" "$1/overview$2.png"
    kill "$program"
  ' "$binary" "$out" "$2"
  echo "wrote $out/overview$2.png"
}

overview ja ""
overview en "-en"

# controllers LANGUAGE SUFFIX: MIDI > Controller Assignments with a fader box's knobs stored:
# two bars of the part shown, the levels of four parts from the overview's cells, two effect
# controls.
controllers() {
  fresh_settings
  printf '[General]\nLanguage=%s\nControllers=%s\n' "$1" \
    '7 1 bar level, 10 1 bar panpot, 20 1 part 1 level, 21 1 part 2 level, 22 1 part 3 level, 23 1 part 4 level, 74 1 fx1 balance1, 71 1 fx2 amount' \
    >"$config/Ostrelle/Quillmere.conf"
  XDG_CONFIG_HOME="$config" xvfb-run -a -s "-screen 0 800x600x24" sh -ec "$started"'
    sleep 1
    xdotool windowfocus --sync "$window"
    xdotool key alt+m a
    sleep 0.5
    list=$(xdotool search --name "^(コントローラの割り当て|Controller Assignments)$" | head -n 1)
    import -window "$list" "$1/controllers$2.png"
    kill "$program"
  ' "$binary" "$out" "$2"
  echo "wrote $out/controllers$2.png"
}

controllers ja ""
controllers en "-en"

# guide LANGUAGE SUFFIX: F1 on the multi page of a first run: the guide at the page's chapter.
guide() {
  fresh_settings
  printf '[General]\nLanguage=%s\n' "$1" >"$config/Ostrelle/Quillmere.conf"
  XDG_CONFIG_HOME="$config" xvfb-run -a -s "-screen 0 1024x700x24" sh -ec "$started"'
    sleep 1
    xdotool windowfocus --sync "$window"
    # The pointer away from the window: F1 asks about the page the keyboard is on.
    xdotool mousemove 1020 690 key F1
    sleep 1
    shown=$(xdotool search --name "^(ユーザーガイド|User Guide)$" | head -n 1)
    import -window "$shown" "$1/guide$2.png"
    kill "$program"
  ' "$binary" "$out" "$2"
  echo "wrote $out/guide$2.png"
}

guide ja ""
guide en "-en"

# The guide's pictures, in the guide's language (the Japanese ones where a build without the
# tests could not make the English monitor).
guide_pictures() {
  for language in ja en; do
    suffix=""
    [ "$language" = en ] && suffix="-en"
    for picture in multi-page effect-page overview monitor; do
      from="$out/$picture$suffix.png"
      [ -f "$from" ] || from="$out/$picture.png"
      cp "$from" "src/guide/$language/$picture.png"
    done
  done
  echo "copied the guide's pictures into src/guide/ja and src/guide/en"
}

capture=${2:-build/tests/e2e/jack_capture}
sender=${3:-build/tests/e2e/jack_sender}
if [ ! -x "$capture" ] || [ ! -x "$sender" ]; then
  echo "no $capture or $sender (build with the tests): $out/monitor.png not made" >&2
  guide_pictures
  exit 0
fi
export JACK_DEFAULT_SERVER="quillmere-screenshots-$$"
jackd -n "$JACK_DEFAULT_SERVER" --no-realtime -S -d dummy -r 48000 -p 64 >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$config"' EXIT
jack_wait -w -t 10 >/dev/null
"$capture" capture "$config/captured.txt" >/dev/null &
receiver=$!
# The sender plays what is written to the fifo; the open descriptor keeps it going.
mkfifo "$config/to-sender"
"$sender" qmsender <"$config/to-sender" >/dev/null &
player=$!
exec 3>"$config/to-sender"
trap 'exec 3>&-; kill $player $receiver $server 2>/dev/null; rm -rf "$config"' EXIT
sleep 1
# monitor LANGUAGE SUFFIX TITLE: the monitor's window, titled TITLE in that language.
monitor() {
  fresh_settings
  printf '[General]\nLanguage=%s\n05X5=@ByteArray(\\x1)\n05X5NAME=capture:in (JACK)\n%s\n%s\n' \
    "$1" 'MidiInName=qmsender:out (JACK)' 'MidiThru=true' >"$config/Ostrelle/Quillmere.conf"

  XDG_CONFIG_HOME="$config" xvfb-run -a -s "-screen 0 1200x400x24" sh -ec "$started"'
    sleep 1
    # With the main window at the right, the monitor opens left of it, where there is room.
    xdotool windowmove "$window" 810 20 windowfocus --sync "$window"
    xdotool key ctrl+shift+m
    sleep 0.5
    monitor=$(xdotool search --name "^$4$" | head -n 1)
    left=$(($(xdotool getwindowgeometry --shell "$monitor" | sed -n "s/^X=//p") - 10))
    # A few edits: Level of part 1 three steps down, then part 2, its Panpot two steps left.
    xdotool mousemove $((810 + 251)) $((20 + 102)) click --repeat 3 --delay 100 1
    xdotool mousemove $((810 + 190)) $((20 + 35)) click 1
    xdotool mousemove $((810 + 251)) $((20 + 119)) click --repeat 2 --delay 100 1
    # From the input: a change the window follows, one for another global channel, a note that
    # MIDI Thru passes on, clock, and a damaged message.
    printf "%s\n" "F0 42 30 36 41 11 00 50 00 F7" "F0 42 34 36 41 11 00 50 00 F7" "90 3C 64" \
      "80 3C 40" "F8" "F0 42 30 36" >"$2"
    sleep 0.5
    import -window root -crop $((1190 - left))x390+${left}+10 "$1/monitor$3.png"
    # Ended as a user ends it: a killed program holds up the cycles of the server (which runs
    # its clients in step) until the server drops its clients, and the next run finds no ports.
    xdotool windowfocus --sync "$window" key ctrl+q
    for _ in $(seq 30); do
      kill -0 "$program" 2>/dev/null || break
      sleep 0.1
    done
    kill "$program" 2>/dev/null || true
  '  "$binary" "$out" "$config/to-sender" "$2" "$3"
  echo "wrote $out/monitor$2.png"
}

monitor ja "" "MIDIモニタ"
monitor en "-en" "MIDI Monitor"
guide_pictures
