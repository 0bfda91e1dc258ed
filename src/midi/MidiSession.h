// The program's MIDI ports, made before the window and handed to it: the output, and the input
// whose MIDI Thru sends through it. They outlive the window and everything in it that may still
// send (a held test note ends when Qt deletes its button); the input goes first, since it sends
// through the output.
#pragma once

#include "midi/MidiBackend.h"
#include "midi/MidiInPort.h"
#include "midi/MidiOutPort.h"

namespace qm {

struct MidiSession {
  explicit MidiSession(MidiBackend& backend) : output(backend), input(backend, output) {}

  MidiOutPort output;
  MidiInPort input;
};

}  // namespace qm
