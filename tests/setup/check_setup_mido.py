"""Reads the setup written by setup_sample with mido and checks it event by event.

Usage: check_setup_mido.py FOLDER. Expects FOLDER/setup.mid and FOLDER/setup.syx holding the
extreme sample setup with channel 06 shown. Exits non-zero when a file does not match, or when
mido is missing (Debian: python3-mido).
"""

import os
import sys

# The shared reader, imported without leaving a bytecode folder in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from mido_smf import KORG_PARA_CHANGE, read_format0  # noqa: E402

MODE_CHANGE = (0x42, 0x30, 0x36, 0x4E, 0x04, 0x00)
CUR_PART = 5

# Placement, FX1 type, source, amount, balance 1, balance 2, then the same for FX2.
EFFECT_ORDER = [154, 144, 155, 156, 164, 165, 145, 166, 167, 175, 176]

# A few values of the sample, by parameter number.
SOME_VALUES = {
    0: 236,  # CH01 Tone
    80: -24,  # CH01 TransPose
    96: -50,  # CH01 Detune
    32: -1,  # CH01 Panpot
    15: 0,  # CH16 Tone
    127: 12,  # CH16 Bend Range
    5: 128,  # CH06 Tone
    101: -7,  # CH06 Detune
    144: 47,  # FX1 type
    156: -12,  # FX1 amount
    167: 12,  # FX2 amount
    154: 0,  # placement
}


def setup_order():
    parts = [part for part in range(16) if part != CUR_PART] + [CUR_PART]
    return EFFECT_ORDER + [16 * kind + part for part in parts for kind in range(8)]


def param_and_value(data):
    param = data[4] | data[5] << 7
    bits = data[6] | data[7] << 7
    # Tone (parameters 0..15) is unsigned; everything else 14-bit two's complement.
    value = bits if param < 16 or bits < 0x2000 else bits - 0x4000
    return param, value


def syx_messages(path):
    """The .syx file split at every F7, without F0 and F7, as mido gives SysEx data."""
    with open(path, "rb") as f:
        data = f.read()
    messages = []
    start = 0
    while start < len(data):
        end = data.index(0xF7, start)
        if data[start] != 0xF0:
            return None
        messages.append(tuple(data[start + 1 : end]))
        start = end + 1
    return messages


def problems_in(folder):
    track, problems = read_format0(os.path.join(folder, "setup.mid"))
    if track is None:
        return problems

    events = list(track)
    sysex = [m for m in events if m.type == "sysex"]
    if len(sysex) != 140 or len(events) != 141:
        return problems + ["%d events, %d of them SysEx; expected 140 and end of track"
                           % (len(events), len(sysex))]
    if events[-1].type != "end_of_track" or events[-1].time != 48:
        problems.append("last event %r, expected end of track 48 ticks after" % events[-1])
    deltas = [m.time for m in sysex]
    if deltas != [0] + [1] * 139:
        problems.append("delta times %r, expected 0 then 1" % deltas)
    data = [tuple(m.data) for m in sysex]
    if data[0] != MODE_CHANGE:
        problems.append("first SysEx %r, expected the mode change" % (data[0],))
    params = []
    for index, message in enumerate(data[1:], start=2):
        if len(message) != 8 or message[:4] != KORG_PARA_CHANGE:
            problems.append("SysEx %d is no parameter change: %r" % (index, message))
            continue
        param, value = param_and_value(message)
        params.append(param)
        if param in SOME_VALUES and SOME_VALUES[param] != value:
            problems.append("parameter %d holds %d, expected %d" % (param, value, SOME_VALUES[param]))
    if params != setup_order():
        problems.append("parameters in the order %r, expected %r" % (params, setup_order()))
    if syx_messages(os.path.join(folder, "setup.syx")) != data:
        problems.append("the .syx file holds other messages than the .mid file")
    return problems


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: check_setup_mido.py FOLDER")
    problems = problems_in(sys.argv[1])
    for problem in problems:
        print("setup.mid: %s" % problem)
    if problems:
        sys.exit(1)
    print("setup.mid: 140 System Exclusive events in setup order and end of track read back")


main()
