"""Reads Standard MIDI Files with mido and checks every event.

Usage: check_smf_mido.py FOLDER checks the files written by smf_sample;
check_smf_mido.py FILE EVENT... checks one file against the events given, each written as
TICK:DATA, DATA being the four parameter and value bytes in hex ("24:1A010300").
Exits non-zero when a file does not match, or when mido is missing (Debian: python3-mido).
"""

import os
import sys

# The shared reader, imported without leaving a bytecode folder in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from mido_smf import KORG_PARA_CHANGE, read_format0  # noqa: E402


def fourteen_bits(number):
    """Low 7 bits, then bits 7-13; negative numbers as 14-bit two's complement."""
    return (number & 0x7F, (number >> 7) & 0x7F)


def event(tick, param, value):
    return ("sysex", tick, KORG_PARA_CHANGE + fourteen_bits(param) + fourteen_bits(value))


EXPECTED = {
    "one.mid": [("sysex", 16, KORG_PARA_CHANGE + (0x1A, 0x01, 0x03, 0x00))],
    "three.mid": [
        ("sysex", 1, KORG_PARA_CHANGE + (0x12, 0x00, 0x64, 0x00)),
        ("sysex", 127, KORG_PARA_CHANGE + (0x1C, 0x01, 0x74, 0x7F)),
        ("sysex", 24, KORG_PARA_CHANGE + (0x1A, 0x01, 0x03, 0x00)),
    ],
    "full.mid": [event(i * 37 % 127 + 1, 100 + i, i - 49) for i in range(99)],
}


def problems_in(path, events):
    track, problems = read_format0(path)
    if track is None:
        return problems

    actual = []
    for message in track:
        data = tuple(message.data) if message.type == "sysex" else ()
        actual.append((message.type, message.time, data))
    expected = events + [("end_of_track", 48, ())]
    if actual != expected:
        for index in range(max(len(actual), len(expected))):
            got = actual[index] if index < len(actual) else None
            want = expected[index] if index < len(expected) else None
            if got != want:
                problems.append("event %d: got %r, expected %r" % (index, got, want))
    return problems


def given_event(text):
    tick, data = text.split(":")
    return ("sysex", int(tick), KORG_PARA_CHANGE + tuple(bytes.fromhex(data)))


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: check_smf_mido.py FOLDER | check_smf_mido.py FILE EVENT...")
    if len(sys.argv) == 2:
        files = {os.path.join(sys.argv[1], name): events for name, events in EXPECTED.items()}
    else:
        files = {sys.argv[1]: [given_event(text) for text in sys.argv[2:]]}
    failed = 0
    for name, events in files.items():
        problems = problems_in(name, events)
        for problem in problems:
            print("%s: %s" % (name, problem))
        if problems:
            failed += 1
        else:
            print("%s: %d System Exclusive events and end of track read back" % (name, len(events)))
    sys.exit(1 if failed else 0)


main()
