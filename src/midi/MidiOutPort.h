// The editor's single MIDI output port: the device list and the open/reopen rules.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "midi/MidiBackend.h"

namespace qm {

class MidiOutPort {
 public:
  explicit MidiOutPort(MidiBackend& backend) : backend_(backend) {}

  // Lists the devices: entry 0 is "(None)", entry k is device k-1.
  const std::vector<std::string>& enumerate();
  const std::vector<std::string>& entries() const { return entries_; }

  // Number of devices (the list without "(None)"), kept in 8 bits as the stored settings do.
  std::uint8_t OutDevCount() const { return static_cast<std::uint8_t>(entries_.size() - 1); }

  // The chosen entry: 0 = "(None)", k = device k-1. May point past the end of the list.
  int OutDevIndex = 0;

  // Resets and closes the port, then opens the chosen device. Returns true on failure, which
  // includes "(None)" being chosen.
  bool Init();

  // Resets, closes and reopens the chosen device; returns whether it is open. Used by the
  // "MIDI" switch, which reopens in both directions.
  bool reopen();

  void reset() { backend_.reset(); }
  void close() { backend_.close(); }
  void send(Bytes message) { backend_.send(message); }
  bool isOpen() const { return backend_.isOpen(); }

 private:
  bool openChosen();

  MidiBackend& backend_;
  std::vector<std::string> entries_{"(None)"};
};

}  // namespace qm
