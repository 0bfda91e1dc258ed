// The one interface between the editor and a MIDI output facility.
#pragma once

#include <string>
#include <vector>

#include "midi/Messages.h"

namespace qm {

class MidiBackend {
 public:
  virtual ~MidiBackend() = default;

  // The output ports, in a stable order. The editor lists them once, at start; open() takes a
  // position in that list.
  virtual std::vector<std::string> outputs() = 0;

  // Opens the listed port. Looks the port up again by name, so a port that has gone since the
  // list was made fails. Returns whether the port is open.
  virtual bool open(std::size_t index) = 0;

  // Silences the open port (all notes off, sustain off); does nothing when none is open.
  virtual void reset() = 0;

  // Closes the open port; does nothing when none is open.
  virtual void close() = 0;

  // Sends one complete System Exclusive message; does nothing when no port is open.
  virtual void send(Bytes message) = 0;

  // Whether a port is open. A port can close under the editor: a JACK server that stops takes
  // its ports with it.
  virtual bool isOpen() const = 0;
};

}  // namespace qm
