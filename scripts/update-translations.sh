#!/bin/sh
# Brings translations/quillmere_en.ts up to date with the program's texts: every tr() text of
# src/ is added (new ones unfinished, to be translated), texts no longer in the program are
# dropped, translations already made are kept. Then lists what still needs an English text.
# Translate in Qt Linguist (linguist translations/quillmere_en.ts) or in a text editor: fill in
# <translation> (for a text with a count, tr(text, nullptr, n), both <numerusform>s: singular,
# then plural) and remove its type="unfinished". The build compiles the file into the
# program; the test test_translations fails while a text is missing or unfinished.
set -eu
cd "$(dirname "$0")/.."
lupdate=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
ts=translations/quillmere_en.ts
# Without source locations, so that the file changes only where a text does: merges stay easy.
"$lupdate" -silent -locations none -no-obsolete -source-language ja -target-language en src -ts "$ts"
python3 tests/language/check_translations.py --list "$ts"
