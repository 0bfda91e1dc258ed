#!/bin/sh
# Remakes docs/screenshots/*.png from the real window under Xvfb: both pages, first run, in
# Japanese (multi-page.png, effect-page.png) and in English (multi-page-en.png,
# effect-page-en.png). Needs a build (sh scripts/run-editor.sh or the test command) and the
# packages of scripts/install-deps.sh.
set -eu
cd "$(dirname "$0")/.."
binary=${1:-build/src/app/quillmere}
out=docs/screenshots
mkdir -p "$out"
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT

# shoot LANGUAGE SUFFIX: a first run whose only stored choice is the language.
shoot() {
  rm -rf "$config/Ostrelle"
  mkdir -p "$config/Ostrelle"
  printf '[General]\nLanguage=%s\n' "$1" >"$config/Ostrelle/Quillmere.conf"
  XDG_CONFIG_HOME="$config" xvfb-run -a -s "-screen 0 640x480x24" sh -ec '
    "$0" 2>/dev/null &
    program=$!
    window=""
    for _ in $(seq 50); do
      window=$(xdotool search --name "^Quillmere$" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
      sleep 0.1
    done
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
