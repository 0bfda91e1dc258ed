"""What the mido checks share: reading one of the program's Standard MIDI Files with mido, an
independent parser, and the form every one of them has."""

import sys

try:
    import mido
except ImportError:
    sys.exit("mido is not installed for " + sys.executable + " (Debian: python3-mido)")

KORG_PARA_CHANGE = (0x42, 0x30, 0x36, 0x41)


def read_format0(path):
    """The file's one track, or None when mido cannot read it or it has not one track, and what
    keeps it from being format 0 with 48 ticks per quarter note and one track."""
    try:
        midi = mido.MidiFile(path)
    except Exception as error:  # mido raises OSError, EOFError or ValueError on a broken file
        return None, ["mido cannot read it: %r" % error]
    problems = []
    if midi.type != 0:
        problems.append("format %d, not 0" % midi.type)
    if midi.ticks_per_beat != 48:
        problems.append("%d ticks per quarter note, not 48" % midi.ticks_per_beat)
    if len(midi.tracks) != 1:
        return None, problems + ["%d tracks, not 1" % len(midi.tracks)]
    return midi.tracks[0], problems
