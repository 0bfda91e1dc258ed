#!/usr/bin/env python3
"""Checks the English translation against the program's texts.

check_translations.py LUPDATE SRC TS: runs lupdate over SRC into a copy of TS and fails when a
text of the program has no finished translation (each plural form of a text with a count), when
the file keeps texts the program no longer has, or when a translation loses a placeholder (%1,
%n) or a shortcut letter (&).
check_translations.py --list TS: only lists what still needs translating.
"""
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree


def problems(ts_path):
    found = []
    for context in ElementTree.parse(ts_path).getroot().iter("context"):
        scope = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source")
            translation = message.find("translation")
            kind = translation.get("type") if translation is not None else "unfinished"
            # A text with a count has one translation per plural form (singular, plural).
            if message.get("numerus") == "yes" and translation is not None:
                texts = [form.text for form in translation.iter("numerusform")]
            else:
                texts = [translation.text if translation is not None else None]
            where = f"{scope}: {source!r}"
            if kind in ("vanished", "obsolete"):
                found.append(f"no longer in the program: {where}")
                continue
            if kind == "unfinished" or not texts or not all(texts):
                found.append(f"not translated: {where}")
                continue
            for text in texts:
                if sorted(re.findall(r"%[\dn]", source)) != sorted(re.findall(r"%[\dn]", text)):
                    found.append(f"placeholders differ: {where} -> {text!r}")
                elif ("&" in source.replace("&&", "")) != ("&" in text.replace("&&", "")):
                    found.append(f"shortcut letter missing: {where} -> {text!r}")
    return found


def main(argv):
    if len(argv) == 3 and argv[1] == "--list":
        for problem in problems(argv[2]):
            print(problem)
        return 0
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    lupdate, source_folder, ts_path = argv[1:]
    with tempfile.TemporaryDirectory() as folder:
        copy = f"{folder}/check.ts"
        shutil.copyfile(ts_path, copy)
        subprocess.run([lupdate, "-silent", "-locations", "none", source_folder, "-ts", copy],
                       check=True)
        found = problems(copy)
    for problem in found:
        print(problem)
    if found:
        print("Run sh scripts/update-translations.sh and translate what it lists.")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
